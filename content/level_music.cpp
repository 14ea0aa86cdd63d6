/*
 * Stops the menu clip, then starts the gameplay clip, both through the shared sound manager.
 */
#include "content/level_music.h"

#include "game/core/audio_clips_source.h"
#include "game/core/sound_manager.h"

void LevelMusic::start() {
    AudioClipsSource* clips = AudioClipsSource::Instance.get();
    SoundManager* sound = SoundManager::instance();
    // If either is missing, whatever music is playing stays untouched.
    if (!clips || !sound) return;
    sound->StopBackgroundMusic(clips->MainMenuClip);
    sound->PlayBackgroundMusic(clips->GamePlayClip);
}
