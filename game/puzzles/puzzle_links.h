#pragma once
// What the player's actions, the search spots, the van lock and the doors reach in the rest of the
// level: the sound service, the guidance markers, the player's on-screen controls, and the small
// steps they all repeat (showing a button, revealing a paper).
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "game/core/audio_clips_source.h"

namespace puzzles {

// Plays a catalogue clip on the effects channel; silent when the catalogue or the service is missing.
void PlayClip(eng::AudioClipPtr AudioClipsSource::*clip);

// Whether the object is the player (tag "Player").
inline bool IsPlayer(const eng::GameObject& other) { return other.compareTag("Player"); }

// Activates or deactivates an object, or the object of a component; nothing when it is absent.
inline void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
template <class T>
void SetActive(const eng::Ref<T>& component, bool on) {
    if (component) component->gameObject().setActive(on);
}

// Enables or disables the guidance marker carried by `target`.
void SetMarker(const eng::Ref<eng::GameObject>& target, bool on);

// Shows or hides the player's on-screen controls (the canvas on the first child of
// GamePlayHandler.PlayerControls) without deactivating anything.
void SetControlsCanvas(bool on);

// Activates a paper (or any revealed object), enables its legacy animation and plays the default clip.
void RevealWithAnimation(const eng::Ref<eng::GameObject>& go);

// "True" / "False", as the log lines spell booleans.
inline std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace puzzles
