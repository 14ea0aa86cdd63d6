// The puzzle group's part of "GamePlay" (see gameplay_parts.h). Filled in by the puzzle work.
#include "content/gameplay_parts.h"

namespace gameplay {

void buildPuzzleProps(eng::Scene&) {}
void buildPuzzleHud(eng::Scene&) {}
void wirePuzzles(eng::Scene&) {}

}  // namespace gameplay
