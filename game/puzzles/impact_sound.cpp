/*
 * Plays one clip from the shared set on its object's own audio source at start, captioning it only
 * if PlayPlacedEffect returns true.
 */
#include "game/puzzles/impact_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "game/core/sound_manager.h"
#include "game/settings/captions.h"

void ImpactSound::start() {
    auto* channel = gameObject().getComponent<eng::AudioSource>();
    const AudioClipsSource* clips = AudioClipsSource::Instance.get();
    SoundManager* service = SoundManager::live();
    if (!channel || !clips || !service || !clip) return;
    // clip is a pointer to member choosing a field of the set; that field may itself be empty.
    const eng::AudioClipPtr& c = clips->*clip;
    if (c && service->PlayPlacedEffect(*channel, c)) Captions::heard(c->name());
}
