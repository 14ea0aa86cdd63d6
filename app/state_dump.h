#pragma once
// The state dump: one JSON object describing the running game (see README "State dump").
#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {
nlohmann::json buildStateDump(eng::Engine& engine);
}
