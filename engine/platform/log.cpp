/*
 * Keeps the log's lines in memory and passes each on to standard error and the open file. All the
 * state sits in one object behind one mutex, which every method holds for its whole run, so lines
 * from different threads do not mix.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <mutex>

#include "engine/platform/regular_file.h"

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    FILE* file = nullptr;
    bool echo = true;
};

// Created at first use, so code that runs before main can log too.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(line);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed line by line, so what was logged survives a crash of the program.
        std::fflush(s.file);
    }
}

bool Log::openFile(const std::string& path, std::string& error) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first; if the new one fails, `file` is null and write() simply skips
    // it.
    if (s.file) std::fclose(s.file);
    s.file = openRegularFileForWriting(path, WriteMode::Truncate, error);
    if (!s.file) return false;
    for (auto& l : s.lines) {
        std::fwrite(l.data(), 1, l.size(), s.file);
        std::fputc('\n', s.file);
    }
    std::fflush(s.file);
    return true;
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setEchoToStderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

std::vector<std::string> Log::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A copy, so the caller can read it without the lock.
    return s.lines;
}

bool Log::contains(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& l : s.lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace eng
