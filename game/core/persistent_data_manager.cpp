#include "game/core/persistent_data_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/utc_stamp.h"
#include "engine/scene/engine.h"
#include "game/core/screen_notice.h"
#include "game/core/stored_records.h"

namespace {

const char* kGameDataKey = "GameData";
const char* kAnalyticsDataKey = "AnalyticsData";

// Keeps a damaged text under a key of its own, "<key>.damaged-<time>", so no later damage or save
// can replace an earlier copy. Returns the key it is kept under (an existing one when the same text
// is kept already).
std::string keepDamagedText(const std::string& key, const std::string& text) {
    auto& prefs = eng::PrefsStore::instance();
    const std::string prefix = key + ".damaged";
    for (const auto& [k, v] : prefs.all())
        if (k.rfind(prefix, 0) == 0 && v == text) return k;
    const std::string base = prefix + "-" + eng::utcStamp();
    std::string candidate = base;
    for (int n = 2; prefs.hasKey(candidate); ++n) candidate = base + "-" + std::to_string(n);
    prefs.setString(candidate, text);
    return candidate;
}

// Loads `key` into `shared` through a fresh record, so a damaged or partial text never leaves
// the shared record half-written. Returns whether the stored values were taken.
template <class Record>
bool loadRecord(const char* key, Record* shared, const char* notFoundLine, const char* loadedLine) {
    std::string text = eng::PrefsStore::instance().getString(key, "");
    Record fresh{};
    StoredTextResult r = parseStoredText(text, fresh);
    switch (r.outcome) {
        case StoredTextOutcome::NotFound:
            eng::log(notFoundLine);
            return false;
        case StoredTextOutcome::Damaged: {
            // Keep the values we have; the next save replaces the stored text, so a copy goes
            // under a key of its own first.
            const std::string backupKey = keepDamagedText(key, text);
            eng::log(std::string("Stored ") + key + " is damaged (" + r.fault +
                     "); keeping the current values, the text is kept under " + backupKey);
            return false;
        }
        case StoredTextOutcome::Loaded:
            eng::log(loadedLine);
            if (shared) *shared = fresh;
            return true;
    }
    return false;
}

template <class Record>
void saveRecord(const char* key, const Record* shared, bool loaded) {
    if (!shared) return;
    if (!loaded) {
        // Before the load has run the record holds the shipped values, not the player's: saving
        // them would wipe the stored progress (a quit before the first frame does this).
        eng::log(std::string(key) + " not saved: it has not been loaded yet, so the stored one stands");
        return;
    }
    auto& prefs = eng::PrefsStore::instance();
    prefs.setString(key, toStoredText(*shared));
    eng::log(std::string(key) + " saved in the preference store: " + prefs.getString(key, ""));
}

}  // namespace

void PersistentDataManager::bindOperations() {
    bind("LoadGameData", &PersistentDataManager::LoadGameData);
    bind("LoadAnalyticsData", &PersistentDataManager::LoadAnalyticsData);
    bind("SaveGameData", &PersistentDataManager::SaveGameData);
    bind("SaveAnalyticsData", &PersistentDataManager::SaveAnalyticsData);
}

void PersistentDataManager::GetInstance() {
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
}

void PersistentDataManager::start() {
    if (instance.get() != this) return;  // a duplicate waiting for its destruction
    LoadGameData();
    LoadAnalyticsData();
}

void PersistentDataManager::update() {
    if (instance.get() != this) return;
    // The player must know when progress stops reaching the disk, not find out at the next launch.
    const std::string problem = eng::PrefsStore::instance().saveProblem();
    if (problem == shownSaveProblem_) return;
    shownSaveProblem_ = problem;
    if (problem.empty()) {
        ScreenNotice::hide(kSaveNoticeName);
        eng::log("Progress is being saved again");
    } else {
        // The store's message names paths and steps for the log; the player gets its last part.
        const auto colon = problem.rfind(": ");
        ScreenNotice::show(kSaveNoticeName, "Progress cannot be saved\n" +
                                                (colon == std::string::npos ? problem : problem.substr(colon + 2)));
        eng::log("Notice shown: progress cannot be saved (" + problem + ")");
    }
}

void PersistentDataManager::onApplicationQuit() {
    if (instance.get() != this) return;
    SaveGameData();
    SaveAnalyticsData();
}

void PersistentDataManager::LoadGameData() {
    gameDataLoaded_ = true;
    if (!loadRecord(kGameDataKey, GData, "No GameData Found", "GameData loaded from the preference store") || !GData)
        return;
    for (const std::string& note : clampLevelCounters(*GData)) eng::log("Stored GameData: " + note);
}

void PersistentDataManager::LoadAnalyticsData() {
    analyticsDataLoaded_ = true;
    loadRecord(kAnalyticsDataKey, _GA, "No AnalyticsData Found", "AnalyticsData loaded from the preference store");
}

void PersistentDataManager::SaveGameData() { saveRecord(kGameDataKey, GData, gameDataLoaded_); }

void PersistentDataManager::SaveAnalyticsData() { saveRecord(kAnalyticsDataKey, _GA, analyticsDataLoaded_); }
