#pragma once
// The level with the most monsters (the later one on a tie), for the benchmarks that measure the
// busiest GamePlay scene: the level table's lists, or where they are empty, the monsters the scene
// keeps under Enemies/LevelNN. Call with GamePlay loaded.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/levels/level_table.h"
#include "engine/scene/engine.h"

namespace bench {

inline int busiestLevel(eng::Engine& engine, int& monsters) {
    std::vector<int> listed(level::kLevelCount, 0), placed(level::kLevelCount, 0);
    try {
        auto table = nlohmann::json::parse(level::builtInLevelTable());
        const auto& levels = table.at("levels");
        for (int i = 0; i < std::min<int>(levels.size(), level::kLevelCount); ++i)
            if (levels[i].contains("Sausages")) listed[i] = static_cast<int>(levels[i]["Sausages"].size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level table: %s\n", e.what());
    }
    for (int i = 0; i < level::kLevelCount; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "Enemies/Level%02d", i + 1);
        if (eng::GameObject* folder = engine.findPath(path))
            for (auto& child : folder->children()) placed[i] += child->tag() == "Enemy";
    }
    int best = level::kLevelCount - 1;
    monsters = -1;
    for (int i = 0; i < level::kLevelCount; ++i) {
        const int n = std::max(listed[i], placed[i]);
        if (n >= monsters) {
            monsters = n;
            best = i;
        }
    }
    return best;
}

}  // namespace bench
