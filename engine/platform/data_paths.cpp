/*
 * Picks the directory for the program's files from an option or the environment, prepares it on
 * disk and keeps the choice for the run. The sources go first through chooseDirectory, which only
 * works out an absolute path, then through open, which creates the directory and tests access. A
 * failure at either stage gives an empty result with the reason in the error string. The program
 * then hands the result to setCurrent; until it does, current() returns nullptr.
 */
#include "engine/platform/data_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/web_url.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "banger-rescue";

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Back to the start of the UTF-8 sequence that `at` falls in.
size_t characterStart(const std::string& text, size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string shownPath(const std::string& path) {
    constexpr size_t kHead = 80, kTail = 120;
    std::string cut = path;
    // The 3 is the length of the dots, so a path of up to 203 bytes is shown whole. One of 300
    // bytes keeps bytes 0 to 79 and 220 to 299; a cut that falls inside a UTF-8 character moves
    // back to its start.
    if (path.size() > kHead + kTail + 3) {
        const size_t tail = characterStart(path, path.size() - kTail);
        cut = path.substr(0, characterStart(path, kHead)) + "..." + path.substr(tail);
    }
    return printableForLog(cut, std::string::npos, true);
}

DataPaths::Sources DataPaths::Sources::fromEnvironment(std::string dataDirOption) {
    return {std::move(dataDirOption), envOrEmpty("XDG_DATA_HOME"), envOrEmpty("HOME")};
}

std::string DataPaths::chooseDirectory(const Sources& sources, std::string& error) {
    fs::path dir;
    if (!sources.dataDirOption.empty()) {
        dir = sources.dataDirOption;
    } else if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
        dir = fs::path(sources.xdgDataHome) / kAppFolder;
    } else if (!sources.home.empty()) {
        dir = fs::path(sources.home) / ".local" / "share" / kAppFolder;
    } else {
        error = "no data directory: pass --data-dir DIR, or set XDG_DATA_HOME or HOME";
        return {};
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    if (ec) {
        error = "data directory " + shownPath(dir.string()) + ": " + ec.message();
        return {};
    }
    // Works on the text alone: "/home/u/saves/../data/" becomes "/home/u/data/". The loop then
    // drops the final slash, so that appending "/prefs.json" gives a single one, but leaves the
    // root "/" as it is.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<DataPaths> DataPaths::open(const Sources& sources, std::string& error) {
    std::string dir = chooseDirectory(sources, error);
    if (dir.empty()) return std::nullopt;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(dir, ec)) {
        // Creating it would fail with "File exists", which tells nobody what to mend.
        error = "data directory " + shownPath(dir) + " is a dangling link (to " +
                shownPath(fs::read_symlink(dir, ec).string()) + ", which does not exist)";
        return std::nullopt;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data directory " + shownPath(dir) + ": " + ec.message();
        return std::nullopt;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "data directory " + shownPath(dir) + " exists but is not a directory";
        return std::nullopt;
    }
    // Creating a file in a directory needs search permission as well as write permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        const int saved = errno;
        error = "data directory " + shownPath(dir) + " is not writable: " + std::strerror(saved);
        return std::nullopt;
    }
    return DataPaths(std::move(dir));
}

namespace {
std::optional<DataPaths>& currentPaths() {
    static std::optional<DataPaths> paths;
    return paths;
}
}  // namespace

void DataPaths::setCurrent(const DataPaths& paths) { currentPaths() = paths; }
// Points into the static itself, so a later setCurrent changes what an earlier caller's pointer
// shows.
const DataPaths* DataPaths::current() { return currentPaths() ? &*currentPaths() : nullptr; }

}  // namespace eng
