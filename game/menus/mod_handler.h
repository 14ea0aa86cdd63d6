#pragma once
// The "ModSelection" scene's controller: the normal and hard mode buttons and the way back.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"

class ModHandler : public eng::Component {
    ENG_COMPONENT(ModHandler)
public:
    static inline eng::Ref<ModHandler> instance;

    GameData* Gdata = nullptr;
    eng::Ref<eng::Button> hardModeBtn;
    eng::Ref<eng::Text> coinsText;

    void SelectMod(int mod);  // 0 normal, 1 hard
    void BackBtn();
    void UpdateCoins();

    void awake() override;
    void start() override;

protected:
    void bindOperations() override;
};
