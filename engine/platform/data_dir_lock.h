#pragma once
// One game at a time on a data directory: two games saving the same preference file would each
// overwrite the other's progress. The lock is an advisory lock on `<dir>/lock`, held for as long as
// the object lives; the system drops it when the process ends in any way, so a crash leaves no
// stale lock behind.
#include <optional>
#include <string>

namespace eng {

class DataDirLock {
public:
    // Takes the lock without waiting. Fails, with `error` naming the directory and the reason,
    // when another process holds it or the lock file cannot be opened.
    static std::optional<DataDirLock> acquire(const std::string& directory, std::string& error);

    DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
