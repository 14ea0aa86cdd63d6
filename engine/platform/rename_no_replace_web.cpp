#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "engine/platform/rename_no_replace.h"

namespace eng {

// The page's file system has neither a no-replace rename nor hard links; it is the game's alone
// and changed by one thread at a time, so a look before the rename is as good.
bool renameNoReplace(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace eng
