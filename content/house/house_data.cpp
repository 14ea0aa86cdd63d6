#include "content/house/house_data.h"

#include <memory>
#include <stdexcept>

#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"

namespace house {
namespace {

constexpr size_t kMaxFileBytes = 1 << 20;

// The data directory's `name`, when a designer put a readable file there; else empty, with a log
// line when something else stands there.
std::string designerFile(const std::string& name, const std::string& builtIn, std::string& source) {
    const eng::DataPaths* paths = eng::DataPaths::current();
    if (!paths) return {};
    const std::string file = paths->directory() + "/" + name;
    eng::FileReadResult read = eng::readRegularFile(file, kMaxFileBytes);
    if (read.status == eng::FileReadStatus::Read) {
        source = file;
        return std::move(read.text);
    }
    if (read.status != eng::FileReadStatus::Missing)
        eng::log(name + ": " + file + " " + read.error + "; " + builtIn + " is built");
    return {};
}

HouseData readBuiltIn() {
    std::string error;
    std::optional<HousePlan> house = readHousePlan(builtInHouseText(), error);
    if (!house) throw std::logic_error("the built-in " + error);
    std::optional<YardPlan> yard = readYardPlan(builtInYardText(), *house, error);
    if (!yard) throw std::logic_error("the built-in " + error);
    return {std::move(*house), std::move(*yard), "the built-in house", "the built-in yard"};
}

std::unique_ptr<HouseData>& loaded() {
    static std::unique_ptr<HouseData> data;
    return data;
}

}  // namespace

const HouseData& builtInHouseData() {
    static const HouseData data = readBuiltIn();
    return data;
}

const HouseData& loadHouseData() {
    const HouseData& builtIn = builtInHouseData();
    auto data = std::make_unique<HouseData>(builtIn);
    std::string error;

    std::string source;
    const std::string houseText = designerFile("house.json", "the built-in house", source);
    if (!houseText.empty()) {
        if (std::optional<HousePlan> house = readHousePlan(houseText, error)) {
            data->house = std::move(*house);
            data->houseSource = source;
        } else {
            eng::log(error + " (in " + source + "); the built-in house is built");
        }
    }

    const std::string yardText = designerFile("yard.json", "the built-in yard", source);
    const std::string& yardToRead = yardText.empty() ? builtInYardText() : yardText;
    std::optional<YardPlan> yard = readYardPlan(yardToRead, data->house, error);
    if (yard) {
        data->yard = std::move(*yard);
        data->yardSource = yardText.empty() ? builtIn.yardSource : source;
    } else if (!yardText.empty()) {
        eng::log(error + " (in " + source + "); the built-in yard is built");
        yard = readYardPlan(builtInYardText(), data->house, error);
        if (yard) data->yard = std::move(*yard);
    }
    if (!yard) {
        // The built-in yard does not fit round the designer's house: the house is at fault.
        eng::log("house.json: " + data->houseSource + " leaves no room for the built-in yard (" + error +
                 "); the built-in house is built");
        data->house = builtIn.house;
        data->houseSource = builtIn.houseSource;
        data->yard = builtIn.yard;
        data->yardSource = builtIn.yardSource;
    }
    if (data->houseSource != builtIn.houseSource)
        eng::log("house.json: the house of " + data->houseSource + " is built");
    if (data->yardSource != builtIn.yardSource) eng::log("yard.json: the yard of " + data->yardSource + " is built");
    loaded() = std::move(data);
    return *loaded();
}

const HouseData& houseData() { return loaded() ? *loaded() : builtInHouseData(); }

}  // namespace house
