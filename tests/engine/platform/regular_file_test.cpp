/*
 * Checks which paths the engine agrees to read and to write, using real files, FIFOs, directories,
 * devices and links. Both tests are tables: a row's function plants something at a path in its own
 * temporary directory, the engine call runs on that path, and the result is compared with the row.
 * Reading judges what a link leads to, while writing refuses the link itself. The planting has to
 * come before the call, and a written stream is closed before the file is read back.
 */
#include "engine/platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using eng::FileReadStatus;

struct Case {
    const char* name;
    std::function<void(const std::string& path)> plant;
    FileReadStatus status;
    const char* error;  // a fragment, or "" for none
    const char* text;
};

// A plain blocking open of a FIFO for reading waits until a writer appears, and /dev/zero has no
// end, so a reader that waited or read on would hang this test instead of failing it.
TEST(RegularFile, ReadsOnlySmallRegularFilesAndNeverWaits) {
    const Case cases[] = {
        {"missing", [](const std::string&) {}, FileReadStatus::Missing, "", ""},
        {"regular", [](const std::string& p) { testsupport::writeFile(p, "{\"a\":1}"); }, FileReadStatus::Read, "",
         "{\"a\":1}"},
        {"exactly the cap", [](const std::string& p) { testsupport::writeFile(p, std::string(16, 'x')); },
         FileReadStatus::Read, "", "xxxxxxxxxxxxxxxx"},
        {"over the cap", [](const std::string& p) { testsupport::writeFile(p, std::string(17, 'x')); },
         FileReadStatus::TooLarge, "is too large (more than 16 bytes)", ""},
        {"FIFO without a writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         FileReadStatus::NotRegular, "is a FIFO, not a regular file", ""},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, FileReadStatus::NotRegular,
         "is a directory", ""},
        {"link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         FileReadStatus::NotRegular, "is a character device", ""},
        {"link to a regular file",
         [](const std::string& p) {
             // The real file sits beside the link under its own name, so the text "linked" can
             // arrive only by following the link.
             testsupport::writeFile(p + ".real", "linked");
             fs::create_symlink(p + ".real", p);
         },
         FileReadStatus::Read, "", "linked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mkfifo and create_symlink fail when the name is taken, so a directory is made anew for
        // each row.
        testsupport::TempDir dir;
        const std::string path = dir / "file";
        c.plant(path);
        // The cap of 16 is inclusive: the row of 16 characters is read whole, the row of 17 gives
        // TooLarge and no text.
        eng::FileReadResult r = eng::readRegularFile(path, 16);
        EXPECT_EQ(r.status, c.status);
        // An empty fragment is found at position 0 of any string, so rows with "" put no condition
        // on the message.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.text, c.text);
    }
}

// The game's own files in the data directory: a FIFO, device or link there is refused at once,
// and nothing the link points to is emptied, filled or created.
TEST(RegularFile, OpensOnlyARegularFileForWritingAndFollowsNoLink) {
    // An empty error selects the branch that writes; rows expecting a refusal leave `after` null,
    // as it is never read for them.
    struct WriteCase {
        const char* name;
        std::function<void(const std::string& path)> plant;
        eng::WriteMode mode;
        const char* error;  // "" when it opens
        const char* after;  // the file's text after writing "new"
    };
    // A target starting with '/' is linked to directly. Anything else is the content of a new
    // ".real" file that the link points to, so "precious" is text to be preserved, not a path.
    const auto linkTo = [](const char* target) {
        return [target](const std::string& p) {
            if (target[0] != '/') testsupport::writeFile(p + ".real", target);
            fs::create_symlink(target[0] == '/' ? std::string(target) : p + ".real", p);
        };
    };
    const WriteCase cases[] = {
        {"missing", [](const std::string&) {}, eng::WriteMode::Truncate, "", "new"},
        {"regular, emptied", [](const std::string& p) { testsupport::writeFile(p, "old"); }, eng::WriteMode::Truncate,
         "", "new"},
        {"regular, appended to", [](const std::string& p) { testsupport::writeFile(p, "old"); }, eng::WriteMode::Append,
         "", "oldnew"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, eng::WriteMode::Append,
         "is a FIFO, not a regular file", nullptr},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, eng::WriteMode::Truncate,
         "is a directory, not a regular file", nullptr},
        {"link to a file", linkTo("precious"), eng::WriteMode::Truncate, "is a symbolic link, which is not followed",
         nullptr},
        {"link to a device", linkTo("/dev/null"), eng::WriteMode::Append, "is a symbolic link", nullptr},
        {"dangling link", [](const std::string& p) { fs::create_symlink(p + ".nowhere", p); }, eng::WriteMode::Append,
         "is a symbolic link", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir / "file";
        c.plant(path);
        std::string error;
        bool notRegular = false;
        FILE* f = eng::openRegularFileForWriting(path, c.mode, error, &notRegular);
        if (!*c.error) {
            // Stops the whole test on null, since fputs and fclose need a valid stream.
            ASSERT_NE(f, nullptr) << error;
            std::fputs("new", f);
            // Closing flushes the buffered "new", without which the read-back could miss it.
            std::fclose(f);
            EXPECT_EQ(testsupport::readFile(path), c.after);
            EXPECT_FALSE(notRegular);
            continue;
        }
        EXPECT_EQ(f, nullptr);
        if (f) std::fclose(f);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(notRegular);
        // Only the "precious" row plants a ".real" file, so the other refused rows skip this
        // check.
        if (fs::exists(path + ".real")) {
            EXPECT_EQ(testsupport::readFile(path + ".real"), "precious") << "the target is kept";
        }
        EXPECT_FALSE(fs::exists(path + ".nowhere")) << "nothing is created at a link's end";
    }
    // A passing fault (no such directory) is not taken for the wrong kind of file.
    std::string error;
    // Starts true so that the check below passes only if the call clears it.
    bool notRegular = true;
    EXPECT_EQ(eng::openRegularFileForWriting("/nonexistent-dir-for-test/f", eng::WriteMode::Append, error, &notRegular),
              nullptr);
    EXPECT_FALSE(notRegular);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
