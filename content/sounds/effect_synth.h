#pragma once
// The game's sound effects, synthesised: each function returns mono samples at 44.1 kHz in -1..1.
#include <vector>

namespace sounds {

std::vector<float> buttonClick();
std::vector<float> levelSuccessJingle();
std::vector<float> levelFailedJingle();
std::vector<float> evilLaugh();
std::vector<float> magicShimmer();
std::vector<float> doorCreak();
std::vector<float> drawerSlide();
std::vector<float> wrongCodeBuzz();
std::vector<float> monsterDeath();
std::vector<float> rifleShot();
std::vector<float> rocketShot();
std::vector<float> emptyGunClick();
// A monster's heavy, soft footfall.
std::vector<float> monsterStep();
// A low, rough grunt.
std::vector<float> monsterGrunt();
// One beat of a racing heart: lub-dub.
std::vector<float> heartbeat();
// A rocket going off where it lands: a crack, a deep boom and debris rattling down.
std::vector<float> explosion();
// A rifle round striking something hard: a sharp smack with a short ring.
std::vector<float> bulletHit();

}  // namespace sounds
