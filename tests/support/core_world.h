#pragma once
// The first scene's persistent components, wired to the shared records, with a recorder in place
// of the analytics SDK.
#include <string>
#include <vector>

#include "game/core/analytics_manager.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_data_manager.h"
#include "tests/support/game_world.h"

struct RecordingSink : AnalyticsSink {
    struct Event {
        ProgressionStatus status;
        std::vector<std::string> names;
    };
    int initialized = 0;
    std::vector<Event> events;
    void initialize() override { ++initialized; }
    void progression(ProgressionStatus s, const std::vector<std::string>& names) override {
        events.push_back({s, names});
    }
};

// Adds GameManager, PersistentDataManager and AnalyticsManager as the first scene holds them.
inline void addPersistentCore(eng::Scene& s, RecordingSink& sink) {
    auto& gm = s.create("GameManager").addComponent<GameManager>();
    gm.Gdata = &GameData::shared();
    auto& pdm = s.create("PersistentDataManager").addComponent<PersistentDataManager>();
    pdm.GData = &GameData::shared();
    pdm._GA = &GA::shared();
    auto& am = s.create("AnalyticsManager").addComponent<AnalyticsManager>();
    am._GA = &GA::shared();
    am.isLevelStartingFrom0 = true;
    am.sink = &sink;
}

class CoreWorld : public GameWorld {
public:
    CoreWorld() {
        scene("Boot", [this](eng::Scene& s) { addPersistentCore(s, sink); });
        scene("Other", [](eng::Scene& s) { s.create("Floor"); });
    }
    // Loads the first scene and runs its first frame (the records load at start).
    void boot() {
        load("Boot");
        frames(1);
    }
    GameManager& gm() { return *GameManager::instance; }
    RecordingSink sink;
};
