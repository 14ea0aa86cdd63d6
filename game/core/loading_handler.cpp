/*
 * Runs the loading screen along one of two paths, chosen once in start() by the game manager's
 * MmToLevelLoading flag: a timed bar that ends in a scene change, or a routine that follows a real
 * load. A GameManager instance must exist by then.
 */
#include "game/core/loading_handler.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/time/tween.h"
#include "game/core/game_manager.h"

void LoadingHandler::bindOperations() {
    bindOperation("LoadScene", [this](eng::OpArg) { startRoutine(LoadScene()); });
}

void LoadingHandler::start() {
    GameManager* gm = GameManager::instance.get();
    if (gm->MmToLevelLoading) {
        if (eng::Image* bar = fillImg.get()) {
            eng::tweenFloat(
                *bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->setFillAmount(v); }, 1.0f,
                kMenuToModeSeconds)
                .setEase(eng::Ease::Linear)
                .onComplete([] {
                    // Cleared before the scene change, so the next loading screen takes the level
                    // path.
                    GameManager::instance->MmToLevelLoading = false;
                    GameManager::instance->ChangeScene("ModSelection");
                });
        }
    } else {
        if (eng::GameObject* logo = Logo.get())
            eng::tweenScale(logo->transform(), glm::vec3(1.0f), 0.5f).setLoops(-1, eng::LoopType::Yoyo);
        startRoutine(LoadScene());
    }
    gm->LoadingStart();
}

eng::Routine LoadingHandler::LoadScene() {
    auto load = eng::engine().scenes().loadSceneAsync("GamePlay");
    while (load && !load->isDone) {
        // The bar is full at a progress of 0.9: 0.45 shows as 0.5.
        if (eng::Image* bar = fillImg.get()) bar->setFillAmount(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        co_await eng::nextFrame();
    }
}
