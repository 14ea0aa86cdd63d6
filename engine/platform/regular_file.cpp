/*
 * Opens files by path, then checks the open descriptor rather than the path, so what was checked
 * is what gets read or written even if the name is replaced in between. Reading gathers the bytes
 * into a result with a status; writing wraps the descriptor in a FILE* for the caller. Both retry
 * an open that a signal interrupted, and both close the descriptor on every failure after it.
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

// The text stays empty, so assigning this over a half-filled result also drops the bytes read so
// far.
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
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Built before the close, which may overwrite errno.
        FileReadResult r = fault(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fault(FileReadStatus::NotRegular, std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
    }
    const std::string tooLarge = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
    // Refuses by the reported size before reading anything. The cap is inclusive: with 10, a file
    // of 10 bytes passes and one of 11 does not.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fault(FileReadStatus::TooLarge, tooLarge);
    }
    FileReadResult r;
    r.status = FileReadStatus::Read;
    // Only saves reallocations; the loop reads to the end of the file, whatever size was reported.
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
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

FILE* openRegularFileForWriting(const std::string& path, WriteMode mode, std::string& error, bool* notRegular) {
    bool refused = false;
    // Not O_TRUNC: a regular file is emptied only once it is known to be one.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == WriteMode::Append ? O_APPEND : 0);
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Kept because the lstat below may overwrite errno.
        const int openError = errno;
        // A link (ELOOP under O_NOFOLLOW) or a FIFO with no reader (ENXIO) is named for what it is.
        struct stat st {};
        // Stays false when nothing can be examined or a regular file stands there, for example one
        // without write permission; the open's own error is then reported.
        refused = ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        if (refused && S_ISLNK(st.st_mode))
            error = "is a symbolic link, which is not followed";
        else if (refused)
            error = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
        else
            error = std::string("cannot be opened: ") + std::strerror(openError);
        if (notRegular) *notRegular = refused;
        return nullptr;
    }
    struct stat st {};
    std::string fault;
    // The order matters: truncation comes last, reached only for a regular file.
    if (::fstat(fd, &st) != 0)
        fault = std::string("cannot be opened: ") + std::strerror(errno);
    else if ((refused = !S_ISREG(st.st_mode)))
        fault = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
    else if (mode == WriteMode::Truncate && ::ftruncate(fd, 0) != 0)
        fault = std::string("cannot be emptied: ") + std::strerror(errno);
    // On success the stream owns the descriptor, so the caller's fclose closes it. The "w" of
    // fdopen does not truncate, hence the ftruncate above.
    FILE* f = fault.empty() ? ::fdopen(fd, mode == WriteMode::Append ? "a" : "w") : nullptr;
    // An empty fault here means fdopen itself failed; the descriptor is still ours to close.
    if (!f) {
        error = fault.empty() ? std::string("cannot be opened: ") + std::strerror(errno) : fault;
        ::close(fd);
    }
    if (notRegular) *notRegular = refused;
    return f;
}

}  // namespace eng
