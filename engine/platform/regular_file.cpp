/*
 * Opens a path, checks on the open descriptor that it is a regular file within the cap, then reads
 * it in chunks up to the end. Each outcome comes back as a status, with a message for the log
 * unless the file was read or is missing. Once the open has succeeded, each return closes the
 * descriptor first.
 */
#include "engine/platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

FileReadResult fault(FileReadStatus status, std::string error) {
    FileReadResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

FileReadResult readRegularFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer would wait forever otherwise.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return fault(FileReadStatus::Missing, {});
        return fault(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    }
    // Asked of the descriptor rather than the path, so the file examined is the one read even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        FileReadResult r = fault(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fault(FileReadStatus::NotRegular, std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
    }
    const std::string tooLarge = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
    // Comes before the reserve below, so an oversized file costs no memory. With a cap of 100, a
    // file of 100 bytes passes and one of 101 is refused.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fault(FileReadStatus::TooLarge, tooLarge);
    }
    FileReadResult r;
    r.status = FileReadStatus::Read;
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Replacing r also drops the text gathered so far, so the caller never gets part of a
            // file.
            r = fault(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
            break;
        }
        if (n == 0) break;
        // The file may grow while we read it; the cap holds all the same.
        if (r.text.size() + static_cast<size_t>(n) > maxBytes) {
            r = fault(FileReadStatus::TooLarge, tooLarge);
            break;
        }
        r.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return r;
}

}  // namespace eng
