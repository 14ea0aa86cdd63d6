#pragma once
// The "Loading" scene's controller. On the way from the main menu it shows a five-second bar and
// moves on to mode selection; on the way to a level it loads "GamePlay" in the background with
// a progress bar and a pulsing logo.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "game/core/game_data.h"

class LoadingHandler : public eng::Component {
    ENG_COMPONENT(LoadingHandler)
public:
    eng::Ref<eng::GameObject> Logo;  // pulses while the level loads
    eng::Ref<eng::Image> fillImg;    // progress bar
    GameData* gdata = nullptr;       // not read; kept for the scene's wiring

    static constexpr float kMenuToModeSeconds = 5.0f;

    // Loads "GamePlay" asynchronously, following its progress on the bar.
    eng::Routine LoadScene();

    void start() override;

protected:
    void bindOperations() override;
};
