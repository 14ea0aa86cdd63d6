#include "game/core/persistent_data_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/engine.h"
#include "game/core/stored_records.h"

namespace {

const char* kGameDataKey = "GameData";
const char* kAnalyticsDataKey = "AnalyticsData";

// Loads `key` into `shared` through a fresh record, so a damaged or partial text never leaves
// the shared record half-written.
template <class Record>
void loadRecord(const char* key, Record* shared, const char* notFoundLine, const char* loadedLine) {
    std::string text = eng::PrefsStore::instance().getString(key, "");
    Record fresh{};
    StoredTextResult r = parseStoredText(text, fresh);
    switch (r.outcome) {
        case StoredTextOutcome::NotFound:
            eng::log(notFoundLine);
            return;
        case StoredTextOutcome::Damaged: {
            // Keep the values we have and leave the stored text alone until the next save; a copy
            // goes under "<key>.damaged" so that save cannot lose it either.
            const std::string backupKey = std::string(key) + ".damaged";
            eng::PrefsStore::instance().setString(backupKey, text);
            eng::log(std::string("Stored ") + key + " is damaged (" + r.fault +
                     "); keeping the current values, the text is kept under " + backupKey);
            return;
        }
        case StoredTextOutcome::Loaded:
            eng::log(loadedLine);
            if (shared) *shared = fresh;
            return;
    }
}

template <class Record>
void saveRecord(const char* key, const Record* shared) {
    if (!shared) return;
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

void PersistentDataManager::onApplicationQuit() {
    if (instance.get() != this) return;
    SaveGameData();
    SaveAnalyticsData();
}

void PersistentDataManager::LoadGameData() {
    loadRecord(kGameDataKey, GData, "No GameData Found", "GameData loaded from the preference store");
}

void PersistentDataManager::LoadAnalyticsData() {
    loadRecord(kAnalyticsDataKey, _GA, "No AnalyticsData Found", "AnalyticsData loaded from the preference store");
}

void PersistentDataManager::SaveGameData() { saveRecord(kGameDataKey, GData); }

void PersistentDataManager::SaveAnalyticsData() { saveRecord(kAnalyticsDataKey, _GA); }
