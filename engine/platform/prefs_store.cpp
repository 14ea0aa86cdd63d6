#include "engine/platform/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"

namespace eng {
namespace {

// Far beyond what the game stores; a bigger file is not one we wrote.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

const char* jsonTypeName(const nlohmann::json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "a boolean";
    if (j.is_null()) return "null";
    return "not a string";
}

enum class ReadOutcome { Missing, Read, Unreadable };

ReadOutcome readWholeFile(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = std::string("cannot be read: ") + std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes) {
        ::close(fd);
        why = "is too large (" + std::to_string(st.st_size) + " bytes)";
        return ReadOutcome::Unreadable;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (static_cast<off_t>(out.size()) > kMaxFileBytes) {
            why = "is too large";
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// The values in `text`, or nothing with `why` set when it is not a JSON object of strings.
std::optional<std::map<std::string, std::string>> parsePrefs(const std::string& text, std::string& why) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() starts with the library's own "[json.exception...] " label; the rest is the news.
        std::string detail = e.what();
        if (auto p = detail.find("] "); detail.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            detail.erase(0, p + 2);
        why = "is not JSON (" + detail + ")";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = std::string("is not a JSON object (it is ") + jsonTypeName(doc) + ")";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            why = "has a member \"" + key + "\" that is " + jsonTypeName(value) + ", not a string";
            return std::nullopt;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames without replacing an existing file, so an earlier damaged copy is never lost.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Moves a damaged file to `<path>.damaged-<time>` (with -2, -3... when that name is taken).
// Returns the new name, or empty with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, candidate)) return candidate;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = "too many damaged copies already";
    return {};
}

std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PrefsStore& PrefsStore::instance() {
    static PrefsStore store;
    return store;
}

bool PrefsStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    values_.clear();
    dirty_ = false;
    lastSaveFailed_ = false;
    lastError_.clear();

    std::string text, why;
    ReadOutcome outcome = readWholeFile(path, text, why);
    if (outcome == ReadOutcome::Missing) return true;
    if (outcome == ReadOutcome::Read) {
        if (auto values = parsePrefs(text, why)) {
            values_ = std::move(*values);
            return true;
        }
    }
    // Damaged or unreadable: keep the file for a person to look at, and carry on empty.
    std::string moveError;
    std::string kept = moveAside(path, moveError);
    if (!kept.empty())
        log("Prefs: " + path + " " + why + "; kept as " + fileName(kept) + ", starting with an empty store");
    else
        log("Prefs: " + path + " " + why + "; could not move it aside (" + moveError +
            "), starting with an empty store");
    return false;
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;  // unchanged: nothing to save
        it->second = value;
    }
    dirty_ = true;
}

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string& s = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return defaultValue;
    return value;
}

void PrefsStore::setInt(const std::string& key, int value) { setString(key, std::to_string(value)); }

bool PrefsStore::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void PrefsStore::deleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key)) {
        dirty_ = true;
    }
}

void PrefsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::map<std::string, std::string> PrefsStore::all() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool PrefsStore::dirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

bool PrefsStore::save() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool PrefsStore::flushIfDirty() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    if (lastSaveFailed_ && std::chrono::steady_clock::now() < nextRetry_) return false;
    return saveLocked();
}

bool PrefsStore::saveLocked() {
    std::string error;
    bool ok = false;
    if (path_.empty()) {
        error = "no preference file is open";
    } else {
        nlohmann::json doc = nlohmann::json::object();
        for (auto& [k, v] : values_) doc[k] = v;
        std::string text;
        try {
            text = doc.dump(2);
        } catch (const nlohmann::json::type_error&) {
            // Text that is not UTF-8 cannot go into JSON; keep the rest of it rather than nothing.
            text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            log("Prefs: a value is not valid UTF-8 text; its invalid bytes were replaced when saving");
        }
        text += '\n';
        ok = writeFileAtomically(path_, text, error);
    }
    if (ok) {
        if (lastSaveFailed_ || !lastError_.empty()) log("Prefs: saved " + path_ + " after an earlier failure");
        dirty_ = false;
        lastSaveFailed_ = false;
        lastError_.clear();
        return true;
    }
    // The same fault every second would flood the log; say it once until it changes.
    if (error != lastError_) log("Prefs: could not save: " + error + "; values kept in memory, will try again");
    lastError_ = error;
    lastSaveFailed_ = true;
    nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
    dirty_ = true;
    return false;
}

}  // namespace eng
