#pragma once
// The furniture table a load built the furniture from, kept on the "Furniture" object: the search
// spots and the usable things are placed on its pieces by the builders that run after it.
#include "content/house/furniture_table.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace house {

class FurnitureLayout : public eng::Component {
    ENG_COMPONENT(FurnitureLayout)
public:
    FurnitureTable table;

    // The layout of the scene's furniture; null before the furniture is built.
    static const FurnitureTable* of(const eng::Scene& s);
};

}  // namespace house
