#pragma once
// The checks --check-invariants runs after every frame: the level's invariants (goal, walls,
// stuck, fair-start, hud) and the texts' (texts). Each fault is logged once as "invariant broken:
// CHECK: ..."; a script run with a fault exits with code 3 (see README "Command line").
#include "app/invariant_log.h"
#include "app/level_invariants.h"
#include "app/text_invariants.h"

namespace eng {
class Engine;
}

namespace app {

class FrameChecks {
public:
    FrameChecks() : level_(log_), texts_(log_) {}
    void afterFrame(eng::Engine& engine);
    const InvariantLog& log() const { return log_; }

private:
    InvariantLog log_;
    LevelInvariants level_;
    TextInvariants texts_;
};

}  // namespace app
