#include "engine/platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/data_paths.h"

namespace eng {

std::optional<DataDirLock> DataDirLock::acquire(const std::string& directory, std::string& error) {
    const std::string path = directory + "/lock";
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO planted under the name must not redirect or hang us.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int saved = errno;
        error = "cannot open the lock file " + shownPath(path) + ": " + std::strerror(saved);
        return std::nullopt;
    }
    // flock belongs to this open file, so the child processes we start (they close it on exec)
    // never hold it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK)
            error = "another copy of the game is already using the data directory " + shownPath(directory) +
                    "; quit it first, or pass another --data-dir";
        else
            error = "cannot lock the data directory " + shownPath(directory) + ": " + std::strerror(saved);
        return std::nullopt;
    }
    return DataDirLock(fd);
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
