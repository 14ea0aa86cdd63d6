// The character group's part of "GamePlay" (see gameplay_parts.h). Filled in by the character work.
#include "content/gameplay_parts.h"

namespace gameplay {

void buildCharacters(eng::Scene&) {}
void buildStoryIntro(eng::Scene&) {}
void wireCharacters(eng::Scene&) {}

}  // namespace gameplay
