#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new contents: write a
// temporary file of a unique name (`<path>.tmp-XXXXXX`) in the same directory, flush it to disk, rename it over `path`,
// flush the directory.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The system calls a replacement is made of. The defaults are the real ones; a test puts its own
// in front of them to see their order or to make one fail.
struct FileReplaceCalls {
    std::function<int(char* nameTemplate)> createTemporary;  // mkostemp, close-on-exec
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    std::function<int(const char* dir)> openDirectory;  // read-only, for its fsync
    static const FileReplaceCalls& system();
};

// False with `error` set (naming the step that failed) when the file could not be replaced; the
// old file is then untouched and the temporary file removed. True only once the new contents and
// then the directory entry that names them have been flushed to disk.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string& error,
                         const FileReplaceCalls& calls = FileReplaceCalls::system());

// Removes the temporary files (`<path>.tmp-XXXXXX`, regular files only) that a writer killed in the
// middle of a save left behind. Only for the one writer of `path`, such as the holder of the data
// directory's lock: another writer's file in flight would go too. Returns how many were removed.
int removeStaleTemporaryFiles(const std::string& path);

}  // namespace eng
