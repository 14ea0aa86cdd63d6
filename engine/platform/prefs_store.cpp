#include "engine/platform/prefs_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "engine/platform/durable_storage.h"
#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/rename_no_replace.h"
#include "engine/platform/utc_stamp.h"

namespace eng {
namespace {

// Far beyond what the game stores; a bigger file is not one we wrote.
constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

const char* jsonTypeName(const nlohmann::json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "a boolean";
    if (j.is_null()) return "null";
    return "not a string";
}

// The values in `text`, or nothing with `why` set when it is not a JSON object. Members whose value
// is not a string are left out, each named in `strays`, so one stray member costs only itself.
std::optional<std::map<std::string, std::string>> parsePrefs(const std::string& text, std::string& why,
                                                             std::vector<std::string>& strays) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Every failure counts, a number out of range as much as a syntax error. e.what() starts
        // with the library's own "[json.exception...] " label; the rest is the news.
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
            strays.push_back("member \"" + key + "\" is " + jsonTypeName(value) + ", not a string");
            continue;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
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

// Writes `text` to a new `<path>.damaged-<time>` file beside `path`, leaving `path` alone.
std::string keepCopy(const std::string& path, const std::string& text, std::string& error) {
    const std::string base = path + ".damaged-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return {};
        }
        std::string_view rest = text;
        bool ok = true;
        while (ok && !rest.empty()) {
            ssize_t w = ::write(fd, rest.data(), rest.size());
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                error = std::strerror(errno);
            } else {
                rest.remove_prefix(static_cast<size_t>(w));
            }
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = std::strerror(errno);
        }
        if (ok) return candidate;
        ::unlink(candidate.c_str());
        return {};
    }
    error = "too many damaged copies already";
    return {};
}

std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string serializeValues(const std::map<std::string, std::string>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values) doc[k] = v;
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // Text that is not UTF-8 cannot go into JSON; keep the rest of it rather than nothing.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        log("Prefs: a value is not valid UTF-8 text; its invalid bytes were replaced when saving");
    }
    text += '\n';
    return text;
}

}  // namespace

PrefsStore& PrefsStore::instance() {
    static PrefsStore store;
    return store;
}

PrefsStore::ParsedFile PrefsStore::parseFileText(const std::string& text) {
    ParsedFile parsed;
    if (auto values = parsePrefs(text, parsed.fault, parsed.strays)) {
        parsed.ok = true;
        parsed.values = std::move(*values);
    }
    return parsed;
}

std::string PrefsStore::fileText(const std::map<std::string, std::string>& values) { return serializeValues(values); }

bool PrefsStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    values_.clear();
    dirty_ = false;
    lastSaveFailed_ = false;
    lastError_.clear();
    saveBlocked_.clear();

    FileReadResult file = readRegularFile(path, kMaxFileBytes);
    std::string why = file.error;
    switch (file.status) {
        case FileReadStatus::Missing:
            return true;  // first launch
        case FileReadStatus::Unreadable:
            // Not damage: the file may be fine once the fault clears, so it stays where it is and
            // no save may replace it with what this run knows.
            saveBlocked_ = fileName(path) + " could not be read at start-up";
            log("Prefs: " + path + " " + why +
                "; it is left where it is, the game starts without the stored values, and nothing is "
                "saved over it in this run");
            return false;
        case FileReadStatus::NotRegular:
        case FileReadStatus::TooLarge:
            break;
        case FileReadStatus::Read: {
            ParsedFile parsed = parseFileText(file.text);
            if (!parsed.ok) {
                why = parsed.fault;
                break;
            }
            values_ = std::move(parsed.values);
            if (parsed.strays.empty()) return true;
            // Keep what is good; the whole file goes aside as a copy so the strays are not lost.
            std::string copyError;
            std::string kept = keepCopy(path, file.text, copyError);
            const std::string where = kept.empty() ? "could not keep a copy (" + copyError + ")"
                                                   : "a copy of the file is kept as " + fileName(kept);
            for (const std::string& stray : parsed.strays)
                log("Prefs: " + path + " has a " + stray + "; left out, the other members are loaded (" + where + ")");
            return false;
        }
    }
    // Damaged: keep the file for a person to look at, and carry on empty.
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
    checkWriteBackLocked();
    return dirty_ || writeBackTicket_ != 0;
}

void PrefsStore::checkWriteBackLocked() const {
    if (writeBackTicket_ == 0) return;
    std::string error;
    switch (durable::state(writeBackTicket_, error)) {
        case durable::WriteBack::Pending:
            return;
        case durable::WriteBack::Done:
            writeBackTicket_ = 0;
            return;
        case durable::WriteBack::Failed:
            writeBackTicket_ = 0;
            if (error != lastError_) log("Prefs: could not save: " + error + "; values kept in memory, will try again");
            lastError_ = error;
            lastSaveFailed_ = true;
            nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
            dirty_ = true;
            return;
    }
}

bool PrefsStore::save() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool PrefsStore::flushIfDirty() {
    std::lock_guard lock(mutex_);
    checkWriteBackLocked();
    if (!dirty_) return true;
    if (lastSaveFailed_ && std::chrono::steady_clock::now() < nextRetry_) return false;
    return saveLocked();
}

bool PrefsStore::saveLocked() {
    std::string error;
    bool ok = false;
    if (path_.empty()) {
        error = "no preference file is open";
    } else if (!saveBlocked_.empty()) {
        error = saveBlocked_ + ", so nothing is saved over it";
    } else {
        ok = writeFileAtomically(path_, serializeValues(values_), error);
    }
    if (ok) {
        writeBackTicket_ = durable::requestWriteBack();
        if (lastSaveFailed_ || !lastError_.empty()) log("Prefs: saved " + path_ + " after an earlier failure");
        dirty_ = false;
        lastSaveFailed_ = false;
        lastError_.clear();
        return true;
    }
    // The same fault every second would flood the log; say it once until it changes.
    if (error != lastError_)
        log("Prefs: could not save: " + error +
            (saveBlocked_.empty() ? "; values kept in memory, will try again" : ""));
    lastError_ = error;
    lastSaveFailed_ = true;
    nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
    dirty_ = true;
    return false;
}

std::string PrefsStore::saveProblem() const {
    std::lock_guard lock(mutex_);
    checkWriteBackLocked();
    if (!saveBlocked_.empty()) return saveBlocked_;
    return lastSaveFailed_ ? lastError_ : std::string();
}

}  // namespace eng
