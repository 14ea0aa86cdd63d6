/*
 * Chooses the house and yard to build, taking the data directory's copies where they pass their
 * checks. loadHouseData starts from a copy of the built-in pair and settles the house first,
 * because the yard is read against whichever house was chosen. The result is kept in one static
 * pointer, from which houseData answers until the next load.
 */
#include "content/house/house_data.h"

#include <memory>
#include <stdexcept>

#include "content/data_file.h"
#include "engine/platform/log.h"

namespace house {
namespace {

HouseData readBuiltIn() {
    std::string error;
    std::optional<HousePlan> house = readHousePlan(builtInHouseText(), error);
    if (!house) throw std::logic_error("the built-in " + error);
    std::optional<YardPlan> yard = readYardPlan(builtInYardText(), *house, error);
    if (!yard) throw std::logic_error("the built-in " + error);
    return {std::move(*house), std::move(*yard), "the built-in house", "the built-in yard"};
}

// Null until the first load, which is how houseData knows to answer with the built-in data.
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
    const std::string houseText =
        content::dataFileText("house.json", builtInHouseText(), builtIn.houseSource, source, "is built");
    if (source != builtIn.houseSource) {
        if (std::optional<HousePlan> house = readHousePlan(houseText, error)) {
            data->house = std::move(*house);
            data->houseSource = source;
        } else {
            eng::log(error + " (in " + source + "); the built-in house is built");
        }
    }

    const std::string yardText =
        content::dataFileText("yard.json", builtInYardText(), builtIn.yardSource, source, "is built");
    const bool designersYard = source != builtIn.yardSource;
    // Read even when the text is the built-in one, since the house it must fit may have changed
    // above.
    std::optional<YardPlan> yard = readYardPlan(yardText, data->house, error);
    if (yard) {
        data->yard = std::move(*yard);
        data->yardSource = source;
    } else if (designersYard) {
        eng::log(error + " (in " + source + "); the built-in yard is built");
        // The designer's yard failed, so the built-in text is tried against the chosen house;
        // yardSource still holds the built-in name from the copy.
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
    // This destroys the data of the load before, so a reference to it must not be kept across a
    // load.
    loaded() = std::move(data);
    return *loaded();
}

const HouseData& houseData() { return loaded() ? *loaded() : builtInHouseData(); }

}  // namespace house
