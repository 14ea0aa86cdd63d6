/*
 * Follows a data directory from its candidate sources to a usable place on disk. chooseDirectory
 * turns the option, XDG and home values into one path without needing it to exist; open goes on to
 * create that path and hands back the object that names the files in it. Failures come back as an
 * empty result plus a message, and the tests check the wording because a player has to act on it.
 */
#include "engine/platform/data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using eng::DataPaths;

TEST(DataPaths, ChoosesOptionThenXdgThenHome) {
    struct Case {
        const char* name;
        DataPaths::Sources sources;
        std::string expected;
    };
    const std::string cwd = fs::current_path().string();
    // Each row gives the option, XDG and home values in that order. A relative option is resolved
    // against the working directory and loses its trailing slash, so "runs/one/" becomes cwd +
    // "/runs/one"; a relative XDG value is skipped and the home value is used.
    const Case cases[] = {
        {"option wins", {"/opt/run", "/xdg", "/home/p"}, "/opt/run"},
        {"relative option made absolute", {"runs/one/", "/xdg", "/home/p"}, cwd + "/runs/one"},
        {"xdg data home", {"", "/xdg", "/home/p"}, "/xdg/banger-rescue"},
        {"relative xdg is ignored", {"", "xdg", "/home/p"}, "/home/p/.local/share/banger-rescue"},
        {"home", {"", "", "/home/p"}, "/home/p/.local/share/banger-rescue"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DataPaths::chooseDirectory(c.sources, error), c.expected) << c.name;
        EXPECT_EQ(error, "") << c.name;
    }
    std::string error;
    // With no source at all there is nothing to fall back on, so the path is empty and the message
    // points to the option.
    EXPECT_EQ(DataPaths::chooseDirectory({"", "", ""}, error), "");
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

TEST(DataPaths, CreatesTheDirectoryWithItsParentsAndNamesTheFiles) {
    testsupport::TempDir tmp;
    std::string error;
    // Only the XDG value is set and tmp/xdg does not exist yet, so open has two levels to create.
    auto paths = DataPaths::open({"", tmp / "xdg", ""}, error);
    ASSERT_TRUE(paths) << error;
    const std::string dir = tmp / "xdg/banger-rescue";
    EXPECT_EQ(paths->directory(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(paths->prefsFile(), dir + "/prefs.json");
    EXPECT_EQ(paths->logFile(), dir + "/log.txt");
    EXPECT_EQ(paths->analyticsFile(), dir + "/analytics.jsonl");

    // An existing directory is fine as it is.
    auto again = DataPaths::open({dir, "", ""}, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->directory(), dir);

    // The program's current directory, for code that cannot be handed it.
    DataPaths::setCurrent(*again);
    ASSERT_NE(DataPaths::current(), nullptr);
    EXPECT_EQ(DataPaths::current()->prefsFile(), dir + "/prefs.json");
}

TEST(DataPaths, ClearErrorWhenTheDirectoryCannotBeUsed) {
    testsupport::TempDir tmp;
    testsupport::writeFile(tmp / "a-file", "x");
    std::string error;
    EXPECT_FALSE(DataPaths::open({tmp / "a-file", "", ""}, error));
    EXPECT_NE(error.find(tmp / "a-file"), std::string::npos) << error;

    error.clear();
    // The parent is a regular file here, so creation itself fails, unlike the case above where the
    // path exists but is no directory.
    EXPECT_FALSE(DataPaths::open({tmp / "a-file/below", "", ""}, error));
    EXPECT_NE(error.find("cannot create data directory"), std::string::npos) << error;

    // A link to nowhere is named for what it is, not as "File exists", and nothing is made at its end.
    fs::create_symlink(tmp / "gone", tmp / "dangling");
    error.clear();
    EXPECT_FALSE(DataPaths::open({tmp / "dangling", "", ""}, error));
    EXPECT_NE(error.find("is a dangling link (to " + tmp / "gone" + ", which does not exist)"), std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(tmp / "gone"));

    // However long the path, the message stays a line that shows its start, its end and the reason.
    const std::string deep = tmp / (std::string(3000, 'd') + "/\n/end");
    error.clear();
    // A single name of 3000 characters is over the usual limit of 255 bytes, so creation fails
    // whoever runs the test.
    EXPECT_FALSE(DataPaths::open({deep, "", ""}, error));
    EXPECT_LT(error.size(), 400u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find("\\x0A/end: "), std::string::npos) << error;
    EXPECT_EQ(error.rfind("cannot create data directory " + tmp.path(), 0), 0u) << error;

    if (::geteuid() != 0) {  // root writes anywhere
        fs::create_directory(tmp / "locked");
        ::chmod((tmp / "locked").c_str(), 0500);
        error.clear();
        // Mode 0500 forbids new entries, so making "game" fails; the next case names the existing
        // directory itself, where only a check for writing can notice.
        EXPECT_FALSE(DataPaths::open({tmp / "locked/game", "", ""}, error));
        EXPECT_NE(error.find("cannot create data directory"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(DataPaths::open({tmp / "locked", "", ""}, error));
        EXPECT_NE(error.find("is not writable"), std::string::npos) << error;
    }
}

}  // namespace
