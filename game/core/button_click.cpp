/*
 * Plays the click, or stays silent while the sound manager or the clip catalogue is absent.
 */
#include "game/core/button_click.h"

#include "game/core/audio_clips_source.h"
#include "game/core/sound_manager.h"

void PlayButtonClick() {
    SoundManager* sound = SoundManager::instance();
    if (sound && AudioClipsSource::Instance) sound->PlayEffect(AudioClipsSource::Instance->GenericButtonClick);
}
