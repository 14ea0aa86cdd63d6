#pragma once
// The house and yard a level is built with: house.json and yard.json from the data directory when
// a designer put them there, else the copies built into the program. A file that cannot be read
// or fails a check never stops the game: its built-in copy is built and the log says why.
#include <string>

#include "content/house/house_plan.h"
#include "content/house/yard_plan.h"

namespace house {

struct HouseData {
    HousePlan house;
    YardPlan yard;
    std::string houseSource, yardSource;  // the file each came from, or "the built-in house" / "yard"
};

// Reads both files now (the house scene's first step does, so every load sees a designer's
// edit) and keeps the result for the steps after it.
const HouseData& loadHouseData();
// What the last load read; the built-in house and yard before any.
const HouseData& houseData();
// The built-in house and yard.
const HouseData& builtInHouseData();

}  // namespace house
