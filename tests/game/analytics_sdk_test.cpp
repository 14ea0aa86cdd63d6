/*
 * Runs the analytics queue against real paths in the temporary directory: a plain file, a
 * directory that does not exist, and a FIFO or symbolic link where the file should be. Events go
 * in through addProgressionEvent and are checked in up to three places: the queue file, the
 * engine's dump and the pending count. The SDK object is one shared instance, so each test resets
 * it before calling initialize with its own path.
 */
#include "sdk/analytics_sdk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace {

// A file that cannot be opened gives an empty list, and a final newline adds no empty last line.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(AnalyticsSdk, EventsQueueAsJsonLinesAndAppearInTheDump) {
    eng::Engine e;
    // The process id in the name keeps test processes running at the same time out of each other's
    // queue.
    auto dir = std::filesystem::temp_directory_path() / ("br-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string queue = (dir / "analytics.jsonl").string();
    // A queue left by an earlier run would upset the exact line count below.
    std::filesystem::remove(queue);
    auto& sdk = sdk::AnalyticsSdk::instance();
    sdk.reset();
    // This event has to come out as the first line of the file, so waiting must not change the
    // order.
    sdk.addProgressionEvent(sdk::ProgressionStatus::Start, "First_Loading");  // before initialise: waits
    sdk.initialize(queue);
    sdk.addProgressionEvent(sdk::ProgressionStatus::Complete, "Mode Easy", "Level1Completed");
    auto lines = readLines(queue);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"status":"start","names":["First_Loading"]})");
    EXPECT_EQ(lines[1], R"({"status":"complete","names":["Mode Easy","Level1Completed"]})");
    // The count check comes first because at() throws on a missing key; a null pointer lets the
    // assertion below report it instead.
    auto* member =
        e.automation().dumpMembers().count("analytics") ? &e.automation().dumpMembers().at("analytics") : nullptr;
    ASSERT_NE(member, nullptr);
    nlohmann::json dump = (*member)();
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[1]["status"], "complete");
    EXPECT_EQ(dump[1]["names"][1], "Level1Completed");
    EXPECT_EQ(sdk.pendingCount(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsSdk, AnUnwritableQueueKeepsTheEventsForTheNextTry) {
    eng::Engine e;
    auto& sdk = sdk::AnalyticsSdk::instance();
    sdk.reset();
    // The parent directory is missing, so the file cannot be created. The event then counts as
    // pending as well as recorded, unlike in the next test, where pending stays at 0.
    sdk.initialize("/nonexistent-dir-for-test/analytics.jsonl");
    sdk.addProgressionEvent(sdk::ProgressionStatus::Fail, "Mode Hard", "Level2Failed");
    EXPECT_EQ(sdk.pendingCount(), 1u);
    EXPECT_EQ(sdk.events().size(), 1u);
}

// A link, FIFO or device at the queue's path is neither followed nor waited on: the run keeps its
// events for the dump and goes on without a queue file, saying so once.
TEST(AnalyticsSdk, SomethingOtherThanARegularFileAtTheQueueIsLeftAlone) {
    // plant puts the odd object at the queue's path, says is the log text expected for it, and
    // targetThere tells whether the link's target should exist afterwards.
    struct Case {
        const char* name;
        std::function<void(const std::string& queue, const std::string& target)> plant;
        const char* says;
        bool targetThere = true;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& q, const std::string&) { ASSERT_EQ(::mkfifo(q.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"link to a file", [](const std::string& q, const std::string& t) { std::filesystem::create_symlink(t, q); },
         "is a symbolic link, which is not followed"},
        {"link to nowhere",
         [](const std::string& q, const std::string& t) {
             // The loop has already written the target, so it is removed here to leave the link
             // dangling.
             std::filesystem::remove(t);
             std::filesystem::create_symlink(t, q);
         },
         "is a symbolic link, which is not followed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine e;
        auto dir = std::filesystem::temp_directory_path() / ("br-analytics-odd-" + std::to_string(::getpid()));
        // mkfifo and create_symlink both fail on a path that exists, so leftovers go first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string queue = (dir / "analytics.jsonl").string(), target = (dir / "precious.txt").string();
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before plant runs.
        std::ofstream(target) << "keep me\n";
        c.plant(queue, target);
        eng::Log::clear();
        auto& sdk = sdk::AnalyticsSdk::instance();
        sdk.reset();
        sdk.initialize(queue);
        // Three events show that the message is not repeated: one logged per event would make said
        // 3, not 1.
        for (int i = 0; i < 3; ++i) sdk.addProgressionEvent(sdk::ProgressionStatus::Start, "Level" + std::to_string(i));
        EXPECT_EQ(sdk.events().size(), 3u);
        EXPECT_EQ(sdk.pendingCount(), 0u) << "nothing piles up for a queue that will never be written";
        if (c.targetThere)
            EXPECT_EQ(readLines(target), std::vector<std::string>{"keep me"}) << "the link's target is untouched";
        else
            EXPECT_FALSE(std::filesystem::exists(target)) << "a dangling link's target is not created";
        int said = 0;
        for (const std::string& l : eng::Log::lines()) said += l.find(c.says) != std::string::npos;
        EXPECT_EQ(said, 1);
        sdk.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
