/*
 * Lays out the UI after a frame and gives the same tree to the level checks and the text checks;
 * without a UI system neither runs.
 */
#include "app/frame_checks.h"

#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace app {

void FrameChecks::afterFrame(eng::Engine& engine) {
    eng::UiSystem* ui = engine.subsystem<eng::UiSystem>();
    if (!ui) return;
    const eng::UiTree& tree = ui->layoutNow();
    level_.afterFrame(tree);
    texts_.afterFrame(tree);
}

}  // namespace app
