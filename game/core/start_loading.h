#pragma once
// The first scene's controller: waits for the stored progress, resets it on the first launch,
// reports the first-loading screen and opens the main menu when the ten-second bar is full.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "game/core/game_data.h"

class StartLoading : public eng::Component {
    ENG_COMPONENT(StartLoading)
public:
    GameData* Gdata = nullptr;
    eng::Ref<eng::Image> LoadingFilImage;  // fill amount runs 0 → 1

    static constexpr float kLoadingSeconds = 10.0f;

    // First-launch reset (a second after start, once the stored records are loaded).
    void WaitForDataFetchFromStore();
    void ShowNecessary();

    void start() override;

protected:
    void bindOperations() override;
};
