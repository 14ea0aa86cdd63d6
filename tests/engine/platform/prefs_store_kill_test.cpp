// A writer killed at any moment must leave a file that parses and holds either the old or the
// new set of values, never a mixture or a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

// Two sets that differ in every key, with values long enough that a write takes a while.
Values valueSet(char tag) {
    Values v;
    for (int i = 0; i < 20; ++i) v["key" + std::to_string(i)] = std::string(300, tag) + std::to_string(i);
    return v;
}

void store(eng::PrefsStore& s, const Values& v) {
    for (auto& [k, val] : v) s.setString(k, val);
}

[[noreturn]] void saveForever(const std::string& path, int readyFd) {
    eng::PrefsStore s;
    s.open(path);
    const Values a = valueSet('a'), b = valueSet('b');
    char ready = 1;
    (void)!::write(readyFd, &ready, 1);
    for (bool useB = true;; useB = !useB) {
        store(s, useB ? b : a);
        s.save();
    }
}

TEST(PrefsStoreKill, WriterKilledAtRandomMomentsLeavesOldOrNewValues) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    const Values a = valueSet('a'), b = valueSet('b');

    // How long one save takes here, so that the kills land across whole saves.
    std::chrono::nanoseconds perSave{};
    {
        eng::PrefsStore s;
        s.open(path);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) {
            store(s, i % 2 ? a : b);
            ASSERT_TRUE(s.save());
        }
        perSave = (std::chrono::steady_clock::now() - start) / 10;
        store(s, a);
        ASSERT_TRUE(s.save());
    }

    std::mt19937 rng(12345);
    std::uniform_int_distribution<long long> delayNs(0, std::max<long long>(4 * perSave.count(), 200000));
    int sawA = 0, sawB = 0;
    const int kills = 200;
    for (int i = 0; i < kills; ++i) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            saveForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1) << "writer did not start";
        ::close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own";

        const std::string text = testsupport::readFile(path);
        auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "kill " << i << " left a file that does not parse:\n" << text;
        Values found = doc.get<Values>();
        if (found == a)
            ++sawA;
        else if (found == b)
            ++sawB;
        else
            FAIL() << "kill " << i << " left a mixture of old and new values";

        // The reading store agrees and moves nothing aside.
        eng::PrefsStore reader;
        ASSERT_TRUE(reader.open(path));
        EXPECT_TRUE(reader.all() == a || reader.all() == b);
    }
    EXPECT_EQ(sawA + sawB, kills);
    // The writer did get saves through: the file changed under the kills.
    EXPECT_GT(sawB, 0);
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    std::printf("kills: %d, set a found %d times, set b %d times (one save takes %lld us)\n", kills, sawA, sawB,
                static_cast<long long>(perSave.count() / 1000));
}

}  // namespace
