#pragma once
// Moves the progress record and the analytics flags to and from the preference store. Lives in
// the first scene as the single instance and survives every scene load; loads both records when
// it starts and saves both when the application quits. A record is never saved before it has been
// loaded: until then it holds the shipped values, and saving those would wipe the stored progress.
// While the preference store cannot save, a notice on screen says so.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/ga.h"
#include "game/core/game_data.h"

class PersistentDataManager : public eng::Component {
    ENG_COMPONENT(PersistentDataManager)
public:
    static inline eng::Ref<PersistentDataManager> instance;

    GameData* GData = nullptr;  // the shared progress record
    GA* _GA = nullptr;          // the shared analytics flags

    void GetInstance();
    void LoadGameData();
    void LoadAnalyticsData();
    void SaveGameData();
    void SaveAnalyticsData();

    void awake() override { GetInstance(); }
    void start() override;
    // Shows the "progress cannot be saved" notice while saves fail, and takes it away once they work.
    void update() override;
    void onApplicationQuit() override;

    static constexpr const char* kSaveNoticeName = "SaveNotice";

protected:
    void bindOperations() override;

private:
    std::string shownSaveProblem_;
    bool gameDataLoaded_ = false;
    bool analyticsDataLoaded_ = false;
};
