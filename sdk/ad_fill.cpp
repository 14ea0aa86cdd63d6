#include "sdk/ad_fill.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"

namespace sdk {

namespace {

double clampRate(double r) { return std::clamp(r, 0.0, 1.0); }
double clampLatency(double s) { return std::clamp(s, 0.0, 3600.0); }

}  // namespace

AdFill::AdFill(AdFillSettings settings) : settings_(std::move(settings)), rng_(settings_.seed) {}

void AdFill::loadFile() {
    if (settings_.filePath.empty()) return;
    // A FIFO or a device in place of the file must not hang start-up, nor an endless one fill memory.
    constexpr size_t kMaxFillFileBytes = 1024 * 1024;
    eng::FileReadResult file = eng::readRegularFile(settings_.filePath, kMaxFillFileBytes);
    if (file.status == eng::FileReadStatus::Missing) return;  // no file: every unit uses the defaults
    if (file.status != eng::FileReadStatus::Read) {
        eng::log("Ads: fill settings " + settings_.filePath + " " + file.error + "; using defaults");
        return;
    }
    loadText(file.text, settings_.filePath);
}

void AdFill::loadText(const std::string& text, const std::string& origin) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::log("Ads: fill settings " + origin + " is not a JSON object; using defaults");
        return;
    }
    std::lock_guard lock(mutex_);
    for (auto& [unit, entry] : doc.items()) {
        if (!entry.is_object()) {
            eng::log("Ads: fill settings for unit " + unit + " is not an object; ignored");
            continue;
        }
        Unit u{settings_.defaultRate, settings_.defaultLatency};
        if (auto r = entry.find("rate"); r != entry.end() && r->is_number()) u.rate = clampRate(r->get<double>());
        if (auto l = entry.find("latency"); l != entry.end() && l->is_number())
            u.latency = clampLatency(l->get<double>());
        units_[unit] = u;
    }
}

void AdFill::setUnit(const std::string& unitId, double rate, double latency) {
    std::lock_guard lock(mutex_);
    units_[unitId] = {clampRate(rate), clampLatency(latency)};
}

int AdFill::requests(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(unitId);
    return it == requests_.end() ? 0 : it->second;
}

FillDecision AdFill::decide(const std::string& unitId, bool alwaysFill) {
    std::lock_guard lock(mutex_);
    ++requests_[unitId];
    Unit u{settings_.defaultRate, settings_.defaultLatency};
    if (auto it = units_.find(unitId); it != units_.end()) u = it->second;
    if (settings_.rateOverride) u.rate = clampRate(*settings_.rateOverride);
    if (settings_.latencyOverride) u.latency = clampLatency(*settings_.latencyOverride);
    // Always draw, so that the sequence of outcomes for later units does not depend on
    // whether an earlier one was a test unit.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    FillDecision d;
    d.latency = u.latency;
    // A fill rate given on the command line holds for test units too: "--ad-fill 0" means that
    // no advert loads, whatever the remote configuration's test switch says.
    d.fills = (alwaysFill && !settings_.rateOverride) || draw < u.rate;
    return d;
}

}  // namespace sdk
