/*
 * Plants one kind of file system entry after another in a new temporary directory and compares
 * what readRegularFile() returns with the table's status, error fragment and text. The FIFO and
 * the endless device are there because a plain read of either would never finish.
 */
#include "engine/platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;
using eng::FileReadStatus;

struct Case {
    const char* name;
    // Creates the entry at `path`, or nothing for the missing case.
    std::function<void(const std::string& path)> plant;
    FileReadStatus status;
    const char* error;  // a fragment, or "" for none
    const char* text;
};

TEST(RegularFile, ReadsOnlySmallRegularFilesAndNeverWaits) {
    // The cap is inclusive: 16 bytes are read and 17 are too large. A link is judged by what it
    // points to.
    const Case cases[] = {
        {"missing", [](const std::string&) {}, FileReadStatus::Missing, "", ""},
        {"regular", [](const std::string& p) { test::writeFile(p, "{\"a\":1}"); }, FileReadStatus::Read, "",
         "{\"a\":1}"},
        {"exactly the cap", [](const std::string& p) { test::writeFile(p, std::string(16, 'x')); },
         FileReadStatus::Read, "", "xxxxxxxxxxxxxxxx"},
        {"over the cap", [](const std::string& p) { test::writeFile(p, std::string(17, 'x')); },
         FileReadStatus::TooLarge, "is too large (more than 16 bytes)", ""},
        {"FIFO without a writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         FileReadStatus::NotRegular, "is a FIFO, not a regular file", ""},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, FileReadStatus::NotRegular,
         "is a directory", ""},
        {"link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         FileReadStatus::NotRegular, "is a character device", ""},
        {"link to a regular file",
         [](const std::string& p) {
             // The target lies beside the link under another name, so `path` itself is only the
             // link.
             test::writeFile(p + ".real", "linked");
             fs::create_symlink(p + ".real", p);
         },
         FileReadStatus::Read, "", "linked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir / "file";
        c.plant(path);
        // This 16 must match the sizes and the error text in the table.
        eng::FileReadResult r = eng::readRegularFile(path, 16);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.text, c.text);
    }
}

}  // namespace
