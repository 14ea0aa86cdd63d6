#pragma once
// The game world of the character tests: the clip catalogue on a persistent object, as the first
// scene keeps it.
#include "tests/support/game_world.h"

struct CharacterWorld : GameWorld {
    CharacterWorld() { addClipCatalogue(); }
};
