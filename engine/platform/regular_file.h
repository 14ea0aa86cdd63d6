#pragma once
// Reading a small file that a player or a tool may have put in place: the preference store, the
// settings files, an automation script. The open never blocks (a FIFO or a device in place of the
// file would otherwise hang start-up), anything but a regular file is refused, and the size is
// capped so that a link to an endless source cannot exhaust memory.
#include <cstddef>
#include <cstdio>
#include <string>

namespace eng {

enum class FileReadStatus {
    Read,        // `text` holds the whole file
    Missing,     // no such file
    Unreadable,  // it exists but cannot be read (permissions, I/O error, no file descriptors left)
    NotRegular,  // a directory, FIFO, socket or device
    TooLarge,    // longer than the cap
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string text;
    std::string error;  // for the log, when not Read or Missing: "is a FIFO, not a regular file"
};

// Reads all of `path`, at most `maxBytes` bytes.
FileReadResult readRegularFile(const std::string& path, size_t maxBytes);

enum class WriteMode { Truncate, Append };

// Opens `path` for writing, creating it if missing, as the game's own files in the data directory
// (the log, the analytics queue) are opened: the open never blocks, a symbolic link there is not
// followed (its target is nobody's to truncate or fill), and anything but a regular file is refused.
// nullptr with `error` set otherwise ("is a FIFO, not a regular file"), and `notRegular` when the
// fault is what stands there (a link, FIFO, device or directory) rather than a passing one.
FILE* openRegularFileForWriting(const std::string& path, WriteMode mode, std::string& error,
                                bool* notRegular = nullptr);

}  // namespace eng
