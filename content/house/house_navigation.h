#pragma once
// The house's navigation mesh as the game's build baked it, handed over at start.
#include <span>

namespace house {

// The mesh a level load takes when it is of the house as this program builds it. A load tries, in
// order, a mesh made earlier in the run, these bytes, the data directory's file, and builds the
// mesh only when none of them fits. The bytes stay the caller's and must outlive every load.
void useShippedNavigation(std::span<const unsigned char> bytes);

}  // namespace house
