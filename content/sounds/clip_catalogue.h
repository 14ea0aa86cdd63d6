#pragma once
// Fills the clip catalogue with the game's synthesised sounds.
#include "game/core/audio_clips_source.h"

void fillClipCatalogue(AudioClipsSource& catalogue);
