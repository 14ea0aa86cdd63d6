#pragma once
// The analytics wrapper: builds the event texts and hands them to the SDK. Screen events go out
// once per installation (guarded by the shared GA flags, saved after each); level events go out
// every time. Screens reach it through GameManager's *_GA operations.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/analytics_sink.h"
#include "game/core/ga.h"

class AnalyticsManager : public eng::Component {
    ENG_COMPONENT(AnalyticsManager)
public:
    static inline eng::Ref<AnalyticsManager> instance;

    GA* _GA = nullptr;
    bool isLevelStartingFrom0 = false;  // when true, level numbers are index + 1
    int LevelSelected = 0;              // level number of the event being sent, 0 between events
    AnalyticsSink* sink = nullptr;      // the SDK; the stand-in when left unset

    int GetLevelNumber() const;

    void GA_FirstLoading();
    void GA_MainMenu();
    void GA_LevelSelection();
    void GA_ModeSelection();
    void GA_CharacterSelection();
    void GA_GarageSelection();
    void GA_GamePlayStart();
    void GA_LevelComplete();
    void GA_LevelFail();

    void awake() override;
    void start() override;

protected:
    void bindOperations() override;

private:
    AnalyticsSink& sdk();
    void screenEvent(bool GA::*flag, const char* name);
    void levelEvent(ProgressionStatus status, const std::string& prefix, const std::string& suffix);
};
