#pragma once
// The preference store: a string-to-string map kept in `prefs.json` in the data directory, one JSON
// object whose members are the keys and whose values are JSON strings.
//
// Saving replaces the file atomically (a temporary file in the same directory, flushed to disk and
// renamed over the old one), so a crash at any moment leaves either the old or the new file. A
// damaged file (not JSON, not an object, not a regular file, too large) is moved aside to
// `prefs.json.damaged-<time>`, logged, and the store starts empty. A member that is not a string is
// logged and left out, the rest loads, and a copy of the file is kept under the same kind of name.
// A file that exists but cannot be read is left where it is and blocks every save of this run, so
// its values are not replaced by a store that never saw them. A failed write is logged and the
// values stay in memory, marked unsaved, for the next attempt.
//
// The game's components use the process-wide instance(); tests make their own stores.
// Safe to call from any thread, though the game only uses it on the main thread.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class PrefsStore {
public:
    PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    static PrefsStore& instance();

    // Forgets the current values and loads `path`. A missing file is an empty store (first launch).
    // Returns false when the file was damaged, in part or whole, or unreadable (logged).
    bool open(const std::string& path);
    const std::string& path() const { return path_; }

    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setString(const std::string& key, const std::string& value);
    // Stored as decimal text; text that is not a whole decimal number in int range gives the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    std::map<std::string, std::string> all() const;

    // Writes the file now. False (and logged) when no file is open or the write failed; the values
    // stay unsaved and the next save or flush tries again. In the browser the file then still has
    // to reach the page's storage: until it has, dirty() stays true, and a write-back that fails
    // counts as a failed save (saveProblem(), another attempt after the retry delay).
    bool save();
    // Saves when something changed since the last successful save. Cheap when nothing did: the app
    // calls it once a frame and at quit. After a failure it waits `retryDelay` before trying again,
    // so a full disk costs one attempt a second, not one a frame.
    bool flushIfDirty();
    bool dirty() const;

    // Why progress is not reaching the disk, for the player: the last save failed, or the file could
    // not be read at start-up so saves are held back. Empty while all is well.
    std::string saveProblem() const;

    void setRetryDelay(std::chrono::milliseconds d) { retryDelay_ = d; }

    // The file's format, for tools and the fuzz harness.
    struct ParsedFile {
        bool ok = false;  // a JSON object: `values` holds its string members
        std::map<std::string, std::string> values;
        std::vector<std::string> strays;  // members left out: "member \"x\" is a number, not a string"
        std::string fault;                // why the text is not usable, when !ok
    };
    static ParsedFile parseFileText(const std::string& text);
    static std::string fileText(const std::map<std::string, std::string>& values);

private:
    bool saveLocked();
    // Looks at the write-back of the last save: a failed one makes the values unsaved again.
    void checkWriteBackLocked() const;

    mutable std::mutex mutex_;
    std::string path_;
    std::map<std::string, std::string> values_;
    mutable bool dirty_ = false;
    mutable bool lastSaveFailed_ = false;
    mutable std::string lastError_;
    mutable uint64_t writeBackTicket_ = 0;  // of the last successful write; 0: none outstanding
    std::string saveBlocked_;               // non-empty: the file could not be read, so no save may replace it
    mutable std::chrono::steady_clock::time_point nextRetry_{};
    std::chrono::milliseconds retryDelay_{1000};
};

}  // namespace eng
