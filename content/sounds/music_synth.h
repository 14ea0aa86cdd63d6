#pragma once
// The game's two music loops, synthesised: stereo interleaved samples at 44.1 kHz in -1..1.
// Each loop is a whole number of bars that starts and ends at rest, so it repeats without a seam.
#include <vector>

namespace sounds {

// Calm and warm: C major, 80 beats a minute, 8 bars (24 s): pad, harp, electric piano, bass, brushes.
std::vector<float> menuTheme();
// Tense and driving: A minor, 120 beats a minute, 12 bars (24 s): pulsing bass, plucked ostinato,
// tremolo strings, lead, drums.
std::vector<float> levelTheme();
// Laid over the level theme while a monster chases: a trembling high clash, galloping low drums and
// string stabs, 120 beats a minute, 4 bars (8 s).
std::vector<float> chaseLayer();

}  // namespace sounds
