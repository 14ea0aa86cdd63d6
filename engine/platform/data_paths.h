#pragma once
// Where the program keeps its files: the preference store, the log of the last run and the
// analytics queue. The directory is `--data-dir DIR` when given, else $XDG_DATA_HOME/banger-rescue,
// else $HOME/.local/share/banger-rescue.
#include <optional>
#include <string>

namespace eng {

class DataPaths {
public:
    // What the choice depends on; empty strings count as not set.
    struct Sources {
        std::string dataDirOption;  // the --data-dir value
        std::string xdgDataHome;
        std::string home;
        // The option plus the process environment.
        static Sources fromEnvironment(std::string dataDirOption);
    };

    // The directory the sources point to, made absolute; empty with `error` set when there is none.
    static std::string chooseDirectory(const Sources& sources, std::string& error);
    // Chooses the directory and creates it with its parents when missing. Fails, with a message
    // naming the directory and the reason, when it cannot be created or written to.
    static std::optional<DataPaths> open(const Sources& sources, std::string& error);

    // The data directory of this run, set once by the program at start-up (tests may set their own).
    static void setCurrent(const DataPaths& paths);
    static const DataPaths* current();

    const std::string& directory() const { return dir_; }
    std::string prefsFile() const { return dir_ + "/prefs.json"; }
    std::string logFile() const { return dir_ + "/log.txt"; }
    std::string analyticsFile() const { return dir_ + "/analytics.jsonl"; }

private:
    explicit DataPaths(std::string dir) : dir_(std::move(dir)) {}
    std::string dir_;
};

// A path as a one-line message quotes it: a control character as \xNN, and a path longer than a
// line cut in the middle (its start and its end tell the most).
std::string shownPath(const std::string& path);

}  // namespace eng
