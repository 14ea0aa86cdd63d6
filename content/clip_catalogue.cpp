/*
 * Copies clips from the engine's shared synthesiser set into the game's own clip table, pairing
 * each slot with one synthesised sound.
 */
#include "content/clip_catalogue.h"

#include "engine/audio/synth_clips.h"

// Assigns just the slots listed here; any other member of `c` keeps the value it had, so a new
// slot needs its own line.
void fillClipCatalogue(AudioClipsSource& c) {
    using eng::SynthSound;
    const eng::SynthClips& clips = eng::SynthClips::shared();
    c.MainMenuClip = clips.get(SynthSound::MenuMusic);
    c.GamePlayClip = clips.get(SynthSound::LevelMusic);
    c.GenericButtonClick = clips.get(SynthSound::ButtonClick);
    c.LevelFailedClip = clips.get(SynthSound::LevelFailed);
    c.LevelSuccessClip = clips.get(SynthSound::LevelSuccess);
    c.EvilLaugh = clips.get(SynthSound::EvilLaugh);
    c.MagicSound = clips.get(SynthSound::MagicShimmer);
    c.Door = clips.get(SynthSound::DoorCreak);
    c.Drawl = clips.get(SynthSound::DrawerSlide);
    c.IncorectPassword = clips.get(SynthSound::WrongCode);
    c.death = clips.get(SynthSound::MonsterDeath);
    c.ShootM4 = clips.get(SynthSound::RifleShot);
    c.ShootRocket = clips.get(SynthSound::RocketShot);
    c.emptyBullets = clips.get(SynthSound::EmptyGunClick);
}
