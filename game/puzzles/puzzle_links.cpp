/*
 * Gives the puzzle scripts null-tolerant shortcuts to sound, markers, controls and animated
 * reveals, so callers need no checks of their own.
 */
#include "game/puzzles/puzzle_links.h"

#include "engine/anim/legacy_animation.h"
#include "engine/ui/canvas.h"
#include "game/core/sound_manager.h"
#include "game/level/game_play_handler.h"
#include "game/level/markers.h"

namespace puzzles {

// The member pointer lets a caller name a clip without touching the catalogue, which is
// dereferenced only after the check below.
void PlayClip(eng::AudioClipPtr AudioClipsSource::*clip) {
    SoundManager* sound = SoundManager::instance();
    if (sound && AudioClipsSource::Instance) sound->PlayEffect((*AudioClipsSource::Instance).*clip);
}

void SetMarker(const eng::Ref<eng::GameObject>& target, bool on) {
    if (!target) return;
    if (auto* marker = target->getComponent<Markers>()) marker->setEnabled(on);
}

void SetControlsCanvas(bool on) {
    GamePlayHandler* level = GamePlayHandler::instance.get();
    if (eng::Canvas* canvas = level ? level->controlsCanvas() : nullptr) canvas->setEnabled(on);
}

void RevealWithAnimation(const eng::Ref<eng::GameObject>& go) {
    if (!go) return;
    go->setActive(true);
    // An object without this animation component is still activated.
    if (auto* anim = go->getComponent<eng::LegacyAnimation>()) {
        anim->setEnabled(true);
        anim->play();
    }
}

}  // namespace puzzles
