#pragma once
// The furniture table a load builds from (see furniture_table.h), chosen and checked.
#include <string>

#include "content/house/furniture_table.h"
#include "engine/scene/scene.h"

namespace house {

// The data directory's furniture.json when it reads clean and no piece of it stands in or reaches
// through a wall of `house` (its shell is built); else the built-in table, with a log line saying
// what was wrong and where. `from` is set to the file's path when it is the data directory's.
FurnitureTable loadFurniture(const eng::Scene& house, std::string* from = nullptr);

}  // namespace house
