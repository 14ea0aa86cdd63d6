#pragma once
// The house's navigation mesh, baked by the build (tools/bake_navigation.cpp writes its source):
// only the programs that link br_shipped_navigation have it, and they hand it to
// house::useShippedNavigation at start. No source file goes in this folder, since every .cpp
// under content/ is part of the content library, which the baking tool itself links.
#include <span>

namespace house {

std::span<const unsigned char> shippedNavigation();

}  // namespace house
