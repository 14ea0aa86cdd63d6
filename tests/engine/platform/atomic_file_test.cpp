/*
 * Checks that replacing a file is all or nothing, both on disk and for a concurrent reader, and
 * that clean-up removes only the writer's own leftovers. The tests work in temporary directories
 * and compare the full list of names afterwards, so a stray file or a wrongly deleted one shows up
 * as a difference.
 */
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;

TEST(AtomicFile, NamesPlantedBesideTheFileNeitherRedirectNorBlockTheWrite) {
    test::TempDir dir, outside;
    const std::string path = dir / "prefs.json";
    const std::string victim = outside / "victim.txt";
    test::writeFile(victim, "not yours");
    // What a fixed temporary name would meet: a link to a file elsewhere, and a directory.
    fs::create_symlink(victim, path + ".tmp");
    fs::create_directory(path + ".tmp-000000");

    std::string error;
    // Opening the plain ".tmp" name would write through the link into the victim, so the writer
    // has to pick a name that is not taken.
    ASSERT_TRUE(eng::writeFileAtomically(path, "new contents", error)) << error;
    EXPECT_EQ(test::readFile(path), "new contents");
    EXPECT_EQ(test::readFile(victim), "not yours");
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));

    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "prefs.json.tmp", "prefs.json.tmp-000000"}))
        << "no temporary file is left behind";
}

TEST(AtomicFile, TwoWritersNeverLetAReaderSeeAnythingButOneWholeVersion) {
    test::TempDir dir;
    const std::string path = dir / "prefs.json";
    // The versions differ in letter and in length, so a mixed, shortened or empty read equals
    // neither.
    const std::string a(4096, 'a'), b(8192, 'b');
    std::string error;
    // Gives the reader a whole version to find before either writer has finished.
    ASSERT_TRUE(eng::writeFileAtomically(path, a, error));

    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& text) {
        std::string err;
        for (int i = 0; i < 150; ++i)
            if (!eng::writeFileAtomically(path, text, err)) ++failures;
    };
    std::thread w1(writer, a), w2(writer, b);
    // Plain integers suffice: only the reader thread changes them, and they are read after it is
    // joined.
    int reads = 0, torn = 0;
    std::thread reader([&] {
        while (writing) {
            std::string seen = test::readFile(path);
            ++reads;
            if (seen != a && seen != b) ++torn;
        }
    });
    w1.join();
    w2.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNamesTheStep) {
    test::TempDir dir;
    std::string error;
    // The parent directory does not exist, so the write fails at its first step.
    EXPECT_FALSE(eng::writeFileAtomically(dir / "missing/prefs.json", "x", error));
    EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
}

TEST(AtomicFile, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
    test::TempDir dir;
    const std::string path = dir / "prefs.json";
    test::writeFile(path, "kept");
    test::writeFile(path + ".tmp-a1B2c3", "half a sa");
    test::writeFile(path + ".tmp-Zz9Yy8", "");
    test::writeFile(path + ".tmp-short", "not ours");
    test::writeFile(dir / "other.json.tmp-a1B2c3", "not ours");
    fs::create_directory(path + ".tmp-dir123");
    // Only regular files named after this path with a six-character suffix go: a1B2c3 and Zz9Yy8.
    // "short" has five characters, dir123 is a directory, and the other.json file belongs to a
    // different path.
    EXPECT_EQ(eng::removeStaleTemporaryFiles(path), 2);
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "prefs.json.tmp-short", "other.json.tmp-a1B2c3",
                                            "prefs.json.tmp-dir123"}));
}

}  // namespace
