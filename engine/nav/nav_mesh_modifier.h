#pragma once
// NavMeshModifier: marks how the static colliders of its object (and of everything below it)
// take part in the navigation mesh. Without one, every static solid collider counts and its
// surfaces are walkable where they are flat enough.
#include "engine/scene/component.h"

namespace eng {

class NavMeshModifier : public Component {
    ENG_COMPONENT(NavMeshModifier)
public:
    enum class Mode {
        Walkable,  // the default rule: flat enough surfaces are walkable
        Obstacle,  // blocks agents but is never walked on (tables, beds, cars)
        Ignore,    // left out (thin decorations, things that open)
    };
    Mode mode = Mode::Obstacle;  // the usual reason to add one

    // The modifier that rules `go`: its own or the nearest ancestor's.
    static const NavMeshModifier* of(const GameObject& go);
};

}  // namespace eng
