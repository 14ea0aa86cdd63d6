/*
 * Copies clips from the shared GameSounds store into the named fields of the caller's
 * AudioClipsSource. The table is kept by hand, so a field without a line here keeps whatever it
 * held before the call.
 */
#include "content/sounds/clip_catalogue.h"

#include "content/sounds/game_sounds.h"

void fillClipCatalogue(AudioClipsSource& c) {
    const GameSounds& clips = GameSounds::shared();
    c.MainMenuClip = clips.get(GameSound::MenuMusic);
    c.GamePlayClip = clips.get(GameSound::LevelMusic);
    c.GenericButtonClick = clips.get(GameSound::ButtonClick);
    c.LevelFailedClip = clips.get(GameSound::LevelFailed);
    c.LevelSuccessClip = clips.get(GameSound::LevelSuccess);
    c.EvilLaugh = clips.get(GameSound::EvilLaugh);
    c.MagicSound = clips.get(GameSound::MagicShimmer);
    // Field names and sound names differ in places, as with Drawl and DrawerSlide, so match a pair
    // by the sound wanted and not by spelling.
    c.Door = clips.get(GameSound::DoorCreak);
    c.Drawl = clips.get(GameSound::DrawerSlide);
    c.IncorectPassword = clips.get(GameSound::WrongCode);
    c.death = clips.get(GameSound::MonsterDeath);
    c.ShootM4 = clips.get(GameSound::RifleShot);
    c.ShootRocket = clips.get(GameSound::RocketShot);
    c.emptyBullets = clips.get(GameSound::EmptyGunClick);
    c.MonsterStep = clips.get(GameSound::MonsterStep);
    c.MonsterGrunt = clips.get(GameSound::MonsterGrunt);
    c.Heartbeat = clips.get(GameSound::Heartbeat);
    c.ChaseMusic = clips.get(GameSound::ChaseMusic);
    c.Explosion = clips.get(GameSound::Explosion);
    c.BulletHit = clips.get(GameSound::BulletHit);
}
