#include "engine/platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

std::string failure(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(const FileReplaceCalls& calls, int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = calls.write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

const FileReplaceCalls& FileReplaceCalls::system() {
    static const FileReplaceCalls calls{
        [](char* nameTemplate) { return ::mkostemp(nameTemplate, O_CLOEXEC); },
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* path) { return ::unlink(path); },
        [](const char* dir) { return ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
    };
    return calls;
}

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string& error,
                         const FileReplaceCalls& calls) {
    // A name of our own, created exclusively: two writers never share a temporary file, and a
    // link planted under a fixed name cannot redirect the write outside the directory.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = calls.createTemporary(tmp.data());
    if (fd < 0) {
        error = failure("cannot create a temporary file beside", path);
        return false;
    }
    bool ok = writeAll(calls, fd, contents);
    if (!ok) error = failure("cannot write", tmp);
    // The contents reach the disk before the name does: else a power cut just after the rename
    // could leave the new name on an empty file.
    if (ok && calls.fsync(fd) != 0) {
        ok = false;
        error = failure("cannot flush", tmp);
    }
    // close() can report a delayed write error (network file systems).
    if (calls.close(fd) != 0 && ok) {
        ok = false;
        error = failure("cannot close", tmp);
    }
    if (ok && calls.rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("cannot rename over", path);
    }
    if (!ok) {
        // On a full disk every retry would otherwise leave one more.
        int saved = errno;
        calls.unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The rename is only durable once the directory entry itself is on disk.
    const std::string dir = directoryOf(path);
    int dfd = calls.openDirectory(dir.c_str());
    if (dfd >= 0) {
        calls.fsync(dfd);
        calls.close(dfd);
    }
    return true;
}

int removeStaleTemporaryFiles(const std::string& path) {
    const std::string dir = directoryOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Exactly what mkostemp makes: the prefix and six characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        if (::fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(dirfd(d), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace eng
