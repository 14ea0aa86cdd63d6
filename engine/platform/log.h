#pragma once
// The log: plain lines, no levels. Each line goes to standard error, to the log file in the data
// directory (once one is opened) and to an in-memory buffer that tests and state dumps read.
// Safe to call from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    static void write(std::string_view line);
    // Opens (truncates) the log file, a regular file only (see openRegularFileForWriting); lines
    // written before are copied into it. False with `error` set when it cannot be.
    static bool openFile(const std::string& path, std::string& error);
    static void closeFile();
    static void setEchoToStderr(bool on);
    // Every line since launch (or since clear()).
    static std::vector<std::string> lines();
    static bool contains(std::string_view fragment);
    static void clear();
};

inline void log(std::string_view line) { Log::write(line); }

}  // namespace eng
