#pragma once
// The furniture table a load built the furniture from, kept on the "Furniture" object: the search
// spots and the usable things are placed on its pieces by the builders that run after it. When the
// table came from the data directory, the level's first frame checks that a walk on the
// navigation mesh reaches every spot and usable thing (the mesh is made with the furniture in it,
// so this check comes after the building: it is reported in the log, the furniture stays).
#include <string>

#include "content/house/furniture_table.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace house {

class FurnitureLayout : public eng::Component {
    ENG_COMPONENT(FurnitureLayout)
public:
    FurnitureTable table;
    std::string source;  // the data directory's file it was read from; empty for the built-in table

    void start() override;

    // The layout of the scene's furniture; null before the furniture is built.
    static const FurnitureTable* of(const eng::Scene& s);
};

}  // namespace house
