/*
 * Ties each GameSound to its clip name, channel count and synthesis function in one table, and
 * turns that table into the set of clips. build() copies the rows into recipes in table order and
 * hands them to the engine to synthesise. shared() does this once and keeps the result, while
 * clipName() reads the table directly and needs no clips built.
 */
#include "content/sounds/game_sounds.h"

#include <array>
#include <vector>

#include "content/sounds/effect_synth.h"
#include "content/sounds/music_synth.h"

namespace {

struct Entry {
    GameSound sound;
    const char* name;
    // Must match what make returns: 2 for the music functions, whose samples interleave left and
    // right, 1 for the mono effects.
    int channels;
    std::vector<float> (*make)();
};

// In GameSound's order; names as the game's clip catalogue spells them.
const std::array<Entry, GameSounds::kCount> kSounds{{
    {GameSound::MenuMusic, "MainMenuClip", 2, sounds::menuTheme},
    {GameSound::LevelMusic, "GamePlayClip", 2, sounds::levelTheme},
    {GameSound::ButtonClick, "GenericButtonClick", 1, sounds::buttonClick},
    {GameSound::LevelFailed, "LevelFailedClip", 1, sounds::levelFailedJingle},
    {GameSound::LevelSuccess, "LevelSuccessClip", 1, sounds::levelSuccessJingle},
    {GameSound::EvilLaugh, "EvilLaugh", 1, sounds::evilLaugh},
    {GameSound::MagicShimmer, "MagicSound", 1, sounds::magicShimmer},
    {GameSound::DoorCreak, "Door", 1, sounds::doorCreak},
    {GameSound::DrawerSlide, "Drawl", 1, sounds::drawerSlide},
    {GameSound::WrongCode, "IncorectPassword", 1, sounds::wrongCodeBuzz},
    {GameSound::MonsterDeath, "death", 1, sounds::monsterDeath},
    {GameSound::RifleShot, "ShootM4", 1, sounds::rifleShot},
    {GameSound::RocketShot, "ShootRocket", 1, sounds::rocketShot},
    {GameSound::EmptyGunClick, "emptyBullets", 1, sounds::emptyGunClick},
    {GameSound::MonsterStep, "MonsterStep", 1, sounds::monsterStep},
    {GameSound::MonsterGrunt, "MonsterGrunt", 1, sounds::monsterGrunt},
    {GameSound::Heartbeat, "Heartbeat", 1, sounds::heartbeat},
    {GameSound::ChaseMusic, "ChaseMusic", 2, sounds::chaseLayer},
    {GameSound::Explosion, "Explosion", 1, sounds::explosion},
    {GameSound::BulletHit, "BulletHit", 1, sounds::bulletHit},
}};

}  // namespace

// The enum value is the row index, so LevelMusic (1) gives "GamePlayClip"; a row out of order
// would give another sound's name. Passing Count makes at() throw std::out_of_range.
const char* GameSounds::clipName(GameSound s) { return kSounds.at(static_cast<size_t>(s)).name; }

GameSounds GameSounds::build() {
    std::vector<eng::ClipRecipe> recipe;
    recipe.reserve(kCount);
    // The level theme and its chase layer are heard only in GamePlay: made after the menu's sounds.
    for (const Entry& e : kSounds)
        recipe.push_back(
            {e.name, e.channels, e.make, e.sound == GameSound::LevelMusic || e.sound == GameSound::ChaseMusic});
    return GameSounds(eng::SynthesisedClips::build(recipe));
}

const GameSounds& GameSounds::shared() {
    // Initialised on the first call; threads arriving meanwhile wait for it to finish.
    static const GameSounds sounds = build();
    return sounds;
}
