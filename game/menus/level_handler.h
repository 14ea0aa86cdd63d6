#pragma once
// The "LevelSelection" scene's controller: fifteen level buttons, lock overlays on the levels of
// the selected mode that are still locked, the coin count and the way back.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/tween.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"

class LevelHandler : public eng::Component {
    ENG_COMPONENT(LevelHandler)
public:
    static inline eng::Ref<LevelHandler> instance;

    GameData* Gdata = nullptr;
    // Entry i covers the button of level index i + 1 (the first level has none): 14 entries.
    std::vector<eng::Ref<eng::GameObject>> lockedLevels;
    eng::Ref<eng::Text> coinsText;

    void ChangeLevel(int levelIndex);
    void BackBtn();
    void Unlock_Levels();
    void UpdateCoins();
    // The level gate: open when the index is within either mode's counter.
    bool IsLevelOpen(int levelIndex) const;

    void awake() override;
    void start() override;

    // A refused press shakes the padlock on the level's overlay (its child "Padlock").
    static constexpr float kPadlockShakeSeconds = 0.4f;

protected:
    void bindOperations() override;

private:
    void shakePadlock(int levelIndex);
    eng::Tween padlockShake_;
};
