/*
 * Takes the settings store through its life on disk: open reads a JSON object of strings, setters
 * and deletions change the values in memory and mark them dirty, and save or flushIfDirty writes
 * them back. The rule behind most of the tests is that stored progress is not lost: damaged
 * contents are kept under another name, a file that cannot be read is left alone, and a failed
 * save keeps the values for the next try. Tests usually open a second store on the same path, so
 * that they see what reached the disk and not what the first one remembers.
 */
#include "engine/platform/prefs_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/log.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using eng::PrefsStore;

// rfind with position 0 can match only at the start, so this is a prefix test. Directory order is
// unspecified, hence the sort.
std::vector<std::string> damagedCopies(const testsupport::TempDir& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PrefsStore, RoundTripThroughTheFile) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    // The value is itself JSON text, so its quotes must be escaped on the way out and restored on
    // the way in, without being taken for structure of the outer file.
    const std::string gameData =
        R"({"LevelCompletedM0":3,"LevelCompletedM1":0,"Coins":750,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
    {
        PrefsStore store;
        EXPECT_TRUE(store.open(path));  // first launch: no file yet
        EXPECT_TRUE(store.all().empty());
        store.setString("GameData", gameData);
        store.setString("quotes \"and\" \\slashes", "line\nbreak\ttab");
        store.setString("unicode", "h\xC3\xA9llo \xE2\x9C\x93");
        store.setString("empty", "");
        store.setInt("volume", -12);
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.dirty());
    }
    // The file is one JSON object whose values are strings, as a player seeding it would write.
    auto doc = nlohmann::json::parse(testsupport::readFile(path));
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["GameData"], gameData);
    // Integers are stored as their decimal text, which keeps all values in the file strings.
    EXPECT_EQ(doc["volume"], "-12");
    // No temporary file may stay next to the finished one after a save.
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();

    PrefsStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.getString("GameData"), gameData);
    EXPECT_EQ(again.getString("quotes \"and\" \\slashes"), "line\nbreak\ttab");
    EXPECT_EQ(again.getString("unicode"), "h\xC3\xA9llo \xE2\x9C\x93");
    EXPECT_TRUE(again.hasKey("empty"));
    // A key stored with empty text is present, so its default is not used; only a missing key
    // falls back.
    EXPECT_EQ(again.getString("empty", "default"), "");
    EXPECT_EQ(again.getInt("volume"), -12);
    EXPECT_EQ(again.getString("missing", "fallback"), "fallback");
    // GameData, the quoted key, unicode, empty and volume make five, so nothing was dropped or
    // added on the way.
    EXPECT_EQ(again.all().size(), 5u);
}

TEST(PrefsStore, DeletionsAreSavedAndUnchangedValuesAreNotDirty) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    PrefsStore store;
    store.open(path);
    store.setString("a", "1");
    store.setString("b", "2");
    ASSERT_TRUE(store.flushIfDirty());
    // Setting the value a key already has is no change, so it must not cost another write.
    store.setString("a", "1");
    EXPECT_FALSE(store.dirty());
    store.deleteKey("nothing-here");
    EXPECT_FALSE(store.dirty());

    store.deleteKey("a");
    // Removing an existing key is a change to save, whereas removing an unknown one above was not.
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flushIfDirty());
    PrefsStore reader;
    reader.open(path);
    EXPECT_FALSE(reader.hasKey("a"));
    EXPECT_EQ(reader.getString("b"), "2");

    store.deleteAll();
    ASSERT_TRUE(store.flushIfDirty());
    // The reader still held "b" from its first open; opening again must replace its contents, not
    // merge into them.
    reader.open(path);
    EXPECT_TRUE(reader.all().empty());
}

TEST(PrefsStore, NothingIsWrittenUntilSomethingChanges) {
    testsupport::TempDir dir;
    PrefsStore store;
    store.open(dir / "prefs.json");
    // Having nothing to do counts as success, so false can be kept for a save that is still owed.
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
}

TEST(PrefsStore, GetIntAcceptsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* stored;
        int expected;
    };
    // The whole text has to be a number that fits an int. 2147483647 is the largest that does;
    // 99999999999 is not clamped but gives the fallback 99, as do spaces, fractions and
    // hexadecimal.
    const Case cases[] = {
        {"42", 42},  {"-7", -7},    {"0", 0},    {"2147483647", 2147483647},
        {"abc", 99}, {"12abc", 99}, {"", 99},    {"99999999999", 99},
        {" 5", 99},  {"5 ", 99},    {"3.5", 99}, {"0x10", 99},
    };
    // No file is opened: values can be set and read purely in memory.
    PrefsStore store;
    for (const auto& c : cases) {
        store.setString("n", c.stored);
        EXPECT_EQ(store.getInt("n", 99), c.expected) << "stored text: \"" << c.stored << "\"";
    }
    EXPECT_EQ(store.getInt("absent", 5), 5);
}

TEST(PrefsStore, DamagedFileIsKeptAsideLoggedAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        const char* contents;
        const char* logged;  // a fragment of the reason in the log line
    };
    // The first text breaks off in the middle of a string, like a file that was cut short. 1e400
    // is well-formed JSON but exceeds the range of a double, about 1.8e308, so the parser rejects
    // it for another reason.
    const Case cases[] = {
        {"not JSON", "{\"GameData\": \"{\\\"Coins\\\":", "is not JSON"},
        {"empty file", "", "is not JSON"},
        {"not an object", "[\"GameData\"]", "is not a JSON object (it is an array)"},
        // Any failure of the reader is damage, not only a syntax error.
        {"number out of range", "{\"x\": 1e400}", "is not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir / "prefs.json";
        testsupport::writeFile(path, c.contents);
        eng::Log::clear();

        PrefsStore store;
        // false reports that something was wrong with the file; it does not mean that the store is
        // unusable, as the save further down shows.
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(store.all().empty());
        // The damaged file has left its place, so the next save cannot overwrite the only copy.
        EXPECT_FALSE(fs::exists(path));

        auto copies = damagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testsupport::readFile(copies[0]), c.contents);  // kept byte for byte
        EXPECT_TRUE(eng::Log::contains("Prefs: " + path + " "));
        EXPECT_TRUE(eng::Log::contains(c.logged));
        EXPECT_TRUE(eng::Log::contains("kept as " + fs::path(copies[0]).filename().string()));

        // The store works normally afterwards.
        store.setString("GameData", "{}");
        ASSERT_TRUE(store.save());
        PrefsStore reader;
        // A clean open shows that the save wrote a whole new file and left no trace of the damage
        // at this path.
        EXPECT_TRUE(reader.open(path));
        EXPECT_EQ(reader.getString("GameData"), "{}");
    }
}

TEST(PrefsStore, ASecondDamagedFileNeverOverwritesTheFirst) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    PrefsStore store;
    testsupport::writeFile(path, "first damage");
    EXPECT_FALSE(store.open(path));
    testsupport::writeFile(path, "second damage");  // within the same second: same time stamp
    EXPECT_FALSE(store.open(path));

    auto copies = damagedCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    // Compared as a set, because which of the two names sorts first does not matter, only that
    // both contents survived.
    std::set<std::string> contents{testsupport::readFile(copies[0]), testsupport::readFile(copies[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage"}));
}

TEST(PrefsStore, FailedWriteKeepsTheValuesAndSavesThemLater) {
    testsupport::TempDir dir;
    // The directory does not exist yet, which makes saving fail until the test creates it.
    const std::string sub = dir / "not-yet";
    const std::string path = sub + "/prefs.json";
    eng::Log::clear();

    PrefsStore store;
    // With no delay the second flush is a real second attempt. Otherwise the single log line
    // counted below would prove nothing.
    store.setRetryDelay(std::chrono::milliseconds(0));
    store.open(path);
    store.setString("GameData", "{\"Coins\":5}");
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_TRUE(store.dirty());
    // The failed attempts must not have cost the value in memory, since at this point it exists
    // nowhere else.
    EXPECT_EQ(store.getString("GameData"), "{\"Coins\":5}");

    // Logged once, not once per attempt.
    auto lines = eng::Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Prefs: could not save", 0) == 0; }),
              1);

    fs::create_directory(sub);
    // The same call now succeeds without the value being set again, because the failures left the
    // store dirty.
    EXPECT_TRUE(store.flushIfDirty());
    EXPECT_FALSE(store.dirty());
    PrefsStore reader;
    reader.open(path);
    EXPECT_EQ(reader.getString("GameData"), "{\"Coins\":5}");
}

TEST(PrefsStore, RetriesAfterAFailureWaitForTheRetryDelay) {
    testsupport::TempDir dir;
    const std::string sub = dir / "later";
    PrefsStore store;
    // An hour cannot pass during the test, so no retry falls due by itself.
    store.setRetryDelay(std::chrono::hours(1));
    store.open(sub + "/prefs.json");
    store.setString("k", "v");
    // The first failure starts the delay. Once the directory exists a write would succeed, so the
    // next false can only come from the waiting.
    EXPECT_FALSE(store.flushIfDirty());
    fs::create_directory(sub);
    EXPECT_FALSE(store.flushIfDirty());  // too soon: no attempt, not once a frame
    EXPECT_FALSE(fs::exists(sub + "/prefs.json"));
    EXPECT_TRUE(store.save());  // an explicit save always tries
    EXPECT_TRUE(fs::exists(sub + "/prefs.json"));
}

TEST(PrefsStore, SaveWithoutAnOpenFileFailsAndKeepsValues) {
    PrefsStore store;
    store.setString("k", "v");
    // Without an open there is no path to write to; the values stay dirty, so they are still owed
    // to a file.
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getString("k"), "v");
    EXPECT_TRUE(store.dirty());
}

TEST(PrefsStore, TextThatIsNotUtf8IsSavedWithItsBadBytesReplaced) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    eng::Log::clear();
    PrefsStore store;
    store.open(path);
    store.setString("good", "fine");
    // The byte FF cannot occur in UTF-8. The literal is split because a hex escape takes in all
    // hex digits that follow, and "b" is one.
    store.setString("bad",
                    "a\xFF"
                    "b");
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(eng::Log::contains("Prefs: a value is not valid UTF-8"));
    PrefsStore reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getString("good"), "fine");
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. One bad byte becomes one
    // such character, and the letters around it and the other key are untouched.
    EXPECT_EQ(reader.getString("bad"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(PrefsStore, AMemberThatIsNotAStringCostsOnlyItself) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    const std::string progress = R"({"LevelCompletedM0":4,"Coins":900,"FirstTime":false})";
    // Two of the five members are strings; the boolean, the number and the object are the strays,
    // one for each kind named in the log lines below.
    const std::string contents = nlohmann::json{
        {"GameData", progress},
        {"music_enabled_key", false},
        {"volume", 7},
        {"nested", {{"a", 1}}},
        {"AnalyticsData", "{}"}}.dump();
    testsupport::writeFile(path, contents);
    eng::Log::clear();

    PrefsStore store;
    EXPECT_FALSE(store.open(path)) << "reported, so the caller knows the file was not whole";
    EXPECT_EQ(store.getString("GameData"), progress);
    EXPECT_EQ(store.getString("AnalyticsData"), "{}");
    // 5 members less 3 strays leaves 2, so the readable values survive their neighbours.
    EXPECT_EQ(store.all().size(), 2u);
    for (const char* fragment : {"member \"music_enabled_key\" is a boolean, not a string; left out",
                                 "member \"volume\" is a number", "member \"nested\" is an object"})
        EXPECT_TRUE(eng::Log::contains(fragment)) << fragment;

    // The file stays in place for the next save, and a copy keeps the strays for a person.
    EXPECT_EQ(testsupport::readFile(path), contents);
    // Here the file is copied, not moved as with a file that does not parse, because most of its
    // progress is still good where it is.
    auto copies = damagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testsupport::readFile(copies[0]), contents);
    EXPECT_TRUE(eng::Log::contains("a copy of the file is kept as " + fs::path(copies[0]).filename().string()));

    store.setString("GameData", "{}");
    ASSERT_TRUE(store.save());
    PrefsStore reader;
    EXPECT_TRUE(reader.open(path));
    // The save wrote only the strings, so the strays are gone from the file and it opens without
    // complaint.
    EXPECT_EQ(reader.all().size(), 2u);
}

TEST(PrefsStore, SomethingOtherThanAFileIsDamagedAndNeverBlocksTheStart) {
    struct Case {
        const char* name;
        // Puts the odd object at the given path, inside the temporary directory made for that
        // case.
        std::function<void(const std::string&)> plant;
        const char* logged;
    };
    // Each of these would trap a plain read: opening a FIFO waits for a writer, a directory has no
    // contents to read, and /dev/zero never ends. The kind has to be found out before reading.
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, "is a directory"},
        {"link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "is a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir / "prefs.json";
        c.plant(path);
        eng::Log::clear();
        PrefsStore store;
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(eng::Log::contains(c.logged));
        EXPECT_EQ(damagedCopies(dir).size(), 1u);
        store.setString("k", "v");
        EXPECT_TRUE(store.save());
        // symlink_status does not follow links, so this also shows that the save made a real file
        // and did not write through a planted link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    }
}

// Opens descriptors until the process has none left, and closes them again.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor may
        // raise the soft limit again without special rights, and 64 is low enough to fill quickly.
        low.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &low);
        // Stops at the first failed open, when no descriptor number below the limit is free.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fds_.push_back(fd);
    }
    ~NoDescriptorsLeft() {
        // The descriptors belong to this object, so leaving its scope gives them back and later
        // opens in the test work again.
        for (int fd : fds_) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> fds_;
};

TEST(PrefsStore, AFileThatCannotBeReadStaysWhereItIsAndIsNeverSavedOver) {
    testsupport::TempDir dir;
    const std::string path = dir / "prefs.json";
    const std::string contents = R"({"GameData":"{\"Coins\":750}"})";
    testsupport::writeFile(path, contents);
    eng::Log::clear();

    PrefsStore store;
    {
        // A read fault that root cannot wave through, as it can a permission.
        NoDescriptorsLeft exhausted;
        // Failing to read says nothing about the contents, which are valid here, so the store must
        // not treat this as damage.
        EXPECT_FALSE(store.open(path));
    }
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(eng::Log::contains("Too many open files"));
    EXPECT_TRUE(eng::Log::contains("it is left where it is"));
    EXPECT_TRUE(damagedCopies(dir).empty()) << "not damage: nothing is moved or copied";

    store.setString("GameData", "{\"Coins\":0}");
    // Descriptors are available again by now, so a write could succeed. The refusal comes from the
    // store remembering that it never saw what the file holds.
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.flushIfDirty());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(testsupport::readFile(path), contents) << "the player's progress is still on disk";
    // The reason is kept as text, so a caller can tell the player why nothing is being saved.
    EXPECT_NE(store.saveProblem().find("could not be read"), std::string::npos) << store.saveProblem();

    // The next run reads it normally.
    PrefsStore next;
    // The block belongs to the store whose read failed and not to the file, so a fresh store is
    // free to read and save it.
    EXPECT_TRUE(next.open(path));
    EXPECT_EQ(next.getString("GameData"), "{\"Coins\":750}");
    EXPECT_TRUE(next.saveProblem().empty());
}

TEST(PrefsStore, SaveProblemNamesTheLastFailureUntilASaveWorks) {
    testsupport::TempDir dir;
    const std::string sub = dir / "gone";
    PrefsStore store;
    store.open(sub + "/prefs.json");
    // Opening a path whose directory is missing is not yet a problem; one is recorded only when a
    // save is tried.
    EXPECT_TRUE(store.saveProblem().empty());
    store.setString("k", "v");
    EXPECT_FALSE(store.save());
    EXPECT_NE(store.saveProblem().find("No such file or directory"), std::string::npos) << store.saveProblem();
    fs::create_directory(sub);
    // The success also clears the recorded text, so an old failure is not reported as a current
    // one.
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.saveProblem().empty());
}

}  // namespace
