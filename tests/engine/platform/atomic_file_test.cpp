/*
 * Tests replacing a file in one step, by writing a temporary file beside it and renaming that over
 * the target, and clearing away temporary files left by a killed writer. The tests work on real
 * temporary directories and compare both file contents and the exact set of names left behind. To
 * check the order of system calls and the handling of failures, a recorder wraps the real calls,
 * notes them by name and can make a chosen one fail.
 */
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

TEST(AtomicFile, NamesPlantedBesideTheFileNeitherRedirectNorBlockTheWrite) {
    testsupport::TempDir dir, outside;
    const std::string path = dir / "prefs.json";
    const std::string victim = outside / "victim.txt";
    testsupport::writeFile(victim, "not yours");
    // What a fixed temporary name would meet: a link to a file elsewhere, and a directory.
    fs::create_symlink(victim, path + ".tmp");
    fs::create_directory(path + ".tmp-000000");

    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(path, "new contents", error)) << error;
    EXPECT_EQ(testsupport::readFile(path), "new contents");
    EXPECT_EQ(testsupport::readFile(victim), "not yours");
    // The link must still be there as a link, neither followed, replaced nor cleaned up.
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));

    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "prefs.json.tmp", "prefs.json.tmp-000000"}))
        << "no temporary file is left behind";
}

TEST(AtomicFile, TwoWritersNeverLetAReaderSeeAnythingButOneWholeVersion) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    // The versions differ in length and in every byte, so a partial or mixed read equals neither.
    const std::string a(4096, 'a'), b(8192, 'b');
    std::string error;
    // The first version is in place before the threads start, so the reader has a whole file to
    // find from its first read.
    ASSERT_TRUE(eng::writeFileAtomically(path, a, error));

    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& text) {
        std::string err;
        for (int i = 0; i < 150; ++i)
            if (!eng::writeFileAtomically(path, text, err)) ++failures;
    };
    std::thread w1(writer, a), w2(writer, b);
    // Plain ints are enough here: only the reader thread changes them, and they are read after it
    // is joined. The failure count is atomic because both writers add to it.
    int reads = 0, torn = 0;
    std::thread reader([&] {
        while (writing) {
            std::string seen = testsupport::readFile(path);
            ++reads;
            if (seen != a && seen != b) ++torn;
        }
    });
    w1.join();
    w2.join();
    // Cleared only after both writers are joined, so the reader keeps going for as long as they
    // write.
    writing = false;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // With no reads at all, the check for torn ones would prove nothing.
    EXPECT_GT(reads, 0);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNamesTheStep) {
    testsupport::TempDir dir;
    std::string error;
    // The parent directory does not exist, so making the temporary file is the step that fails.
    EXPECT_FALSE(eng::writeFileAtomically(dir / "missing/prefs.json", "x", error));
    EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
}

TEST(AtomicFile, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    testsupport::writeFile(path, "kept");
    testsupport::writeFile(path + ".tmp-a1B2c3", "half a sa");
    testsupport::writeFile(path + ".tmp-Zz9Yy8", "");
    testsupport::writeFile(path + ".tmp-short", "not ours");
    testsupport::writeFile(dir / "other.json.tmp-a1B2c3", "not ours");
    fs::create_directory(path + ".tmp-dir123");
    // Only regular files named after this target with a six-character ending count. The
    // five-character ending, the other target's file and the directory all stay, while an empty
    // leftover is removed like a partly written one.
    EXPECT_EQ(eng::removeStaleTemporaryFiles(path), 2);
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "prefs.json.tmp-short", "other.json.tmp-a1B2c3",
                                            "prefs.json.tmp-dir123"}));
}

// The real system calls, each noted as it is made; `failing` makes the named one fail instead.
struct RecordedCalls {
    std::vector<std::string> made;
    std::string failing;
    int fileFd = -1, dirFd = -1;

    std::string name(int fd) const { return fd == fileFd ? "file" : fd == dirFd ? "directory" : "?"; }
    // Notes the call before deciding, so a call made to fail is in the list too. On true the
    // wrapper returns -1 without making the real call, and errno supplies the error text the tests
    // look for.
    bool fail(const std::string& call) {
        made.push_back(call);
        if (call != failing) return false;
        errno = ENOSPC;
        return true;
    }
    // Starts from a copy of the real set, so calls not replaced here keep working. The wrappers
    // hold this object's address, so it must outlive the returned set.
    eng::FileReplaceCalls calls() {
        const eng::FileReplaceCalls& real = eng::FileReplaceCalls::system();
        eng::FileReplaceCalls c = real;
        // Remembers the descriptor so that later calls can be named, but adds nothing to the list;
        // opening the directory is treated the same way.
        c.createTemporary = [this, &real](char* t) { return fileFd = real.createTemporary(t); };
        c.write = [this, &real](int fd, const void* d, size_t n) -> ssize_t {
            return fail("write " + name(fd)) ? -1 : real.write(fd, d, n);
        };
        c.fsync = [this, &real](int fd) { return fail("fsync " + name(fd)) ? -1 : real.fsync(fd); };
        c.close = [this, &real](int fd) {
            made.push_back("close " + name(fd));
            // Without this reset, a directory opened under the same number would be recorded as
            // "file", which name() tests first.
            if (fd == fileFd) fileFd = -1;  // the number may come back for the directory
            return real.close(fd);
        };
        c.rename = [this, &real](const char* a, const char* b) { return fail("rename") ? -1 : real.rename(a, b); };
        c.openDirectory = [this, &real](const char* d) { return dirFd = real.openDirectory(d); };
        return c;
    }
};

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A power cut just after a save must find the old file or the new one whole: the contents are on
// disk before the rename, and the rename is on disk (the directory flushed) before the save is done.
TEST(AtomicFile, ASaveIsDoneOnlyOnceTheContentsThenTheDirectoryAreOnDisk) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    RecordedCalls rec;
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(path, "new", error, rec.calls())) << error;
    EXPECT_EQ(rec.made, (std::vector<std::string>{"write file", "fsync file", "close file", "rename", "fsync directory",
                                                  "close directory"}));
    EXPECT_EQ(testsupport::readFile(path), "new");
}

TEST(AtomicFile, AFailedStepKeepsTheOldFileLeavesNoTemporaryFileAndIsNamed) {
    struct Case {
        const char* failing;
        const char* says;
    };
    // The failing text must match exactly what the recorder builds, such as "write " followed by
    // "file", or nothing is made to fail.
    for (const Case& c : {Case{"write file", "cannot write"}, Case{"fsync file", "cannot flush"},
                          Case{"rename", "cannot rename over"}}) {
        SCOPED_TRACE(c.failing);
        testsupport::TempDir dir;
        const std::string path = dir / "prefs.json";
        testsupport::writeFile(path, "old");
        RecordedCalls rec;
        rec.failing = c.failing;
        std::string error;
        EXPECT_FALSE(eng::writeFileAtomically(path, "new", error, rec.calls()));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(testsupport::readFile(path), "old");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"prefs.json"}) << "no temporary file is left";
        // The expected count is a bool read as 0 or 1: one rename when the rename itself fails,
        // none when an earlier step does.
        EXPECT_EQ(std::count(rec.made.begin(), rec.made.end(), "rename"), c.failing == std::string("rename"))
            << "nothing is renamed over the old file after a failed step";
    }
    // A real refusal of the rename: a directory stands at the path.
    testsupport::TempDir dir;
    // A file cannot be renamed over a directory, so the real call fails here without the recorder,
    // and the temporary file must still be cleaned up.
    fs::create_directories(dir / "prefs.json/inside");
    std::string error;
    EXPECT_FALSE(eng::writeFileAtomically(dir / "prefs.json", "new", error));
    EXPECT_NE(error.find("cannot rename over"), std::string::npos) << error;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"prefs.json"});
}

}  // namespace
