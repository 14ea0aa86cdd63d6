#pragma once
// What the plan tests share: a data directory for a designer's files, made current for the plan
// to read and removed afterwards, and the colour a plan draws at a place of the house or yard.
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/level_map.h"
#include "engine/platform/data_paths.h"
#include "tests/support/temp_dir.h"

namespace plantest {

class DesignerDataDir {
public:
    DesignerDataDir() {
        std::string error;
        paths_ = eng::DataPaths::open(eng::DataPaths::Sources{scratch_.path(), "", ""}, error);
        if (!paths_) throw std::runtime_error("no data directory: " + error);
        eng::DataPaths::setCurrent(*paths_);
    }
    // Puts the designer's `doc` in the data directory as `name` ("levels.json").
    void write(const std::string& name, const nlohmann::json& doc) const {
        std::ofstream(paths_->directory() + "/" + name) << doc.dump(1);
    }

private:
    testsupport::TempDir scratch_{"plan-data"};
    std::optional<eng::DataPaths> paths_;
};

inline app::Rgb colourAt(const app::LevelPlan& plan, glm::vec3 p) {
    const glm::vec2 px = plan.toPixel(p);
    return plan.raster.pixel(int(px.x), int(px.y));
}

}  // namespace plantest
