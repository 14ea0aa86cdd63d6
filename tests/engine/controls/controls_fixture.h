#pragma once
// The input fixture with the player's controls joined to its engine.
#include "engine/controls/player_controls.h"
#include "tests/engine/input/input_fixture.h"

namespace eng::test {

class ControlsTest : public InputTest {
protected:
    ControlsTest() { installPlayerControls(engine); }
};

}  // namespace eng::test
