/*
 * Tries the exclusive hold on a data directory against three rivals: a second acquire in the same
 * process, an acquire in a forked child, and a symbolic link standing where the lock file belongs.
 * The hold lasts as long as the returned holder, so the first test scopes it in a block and
 * acquires again afterwards.
 */
#include "engine/platform/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(DataDirLock, OneHolderAtATimeAndReleasedWithItsHolder) {
    testsupport::TempDir dir;
    std::string error;
    {
        auto first = eng::DataDirLock::acquire(dir.path(), error);
        ASSERT_TRUE(first) << error;
        auto second = eng::DataDirLock::acquire(dir.path(), error);
        EXPECT_FALSE(second);
        EXPECT_NE(error.find("another copy of the game is already using the data directory " + dir.path()),
                  std::string::npos)
            << error;

        // Another process meets the same lock.
        pid_t pid = fork();
        if (pid == 0) {
            std::string childError;
            // _exit ends the child without running the test framework's exit handlers; 7 reports a
            // refusal and 0 would mean the child got in.
            _exit(eng::DataDirLock::acquire(dir.path(), childError) ? 0 : 7);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 7);
    }
    auto again = eng::DataDirLock::acquire(dir.path(), error);
    EXPECT_TRUE(again) << "released when its holder went: " << error;
}

TEST(DataDirLock, ALinkPlantedAsTheLockFileIsRefusedNotFollowed) {
    testsupport::TempDir dir, outside;
    testsupport::writeFile(outside / "target", "keep");
    std::filesystem::create_symlink(outside / "target", dir / "lock");
    std::string error;
    EXPECT_FALSE(eng::DataDirLock::acquire(dir.path(), error));
    EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
    EXPECT_EQ(testsupport::readFile(outside / "target"), "keep");
}

}  // namespace
