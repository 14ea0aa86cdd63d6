// ads_fill.json: any file leaves every unit with a fill rate in 0..1 and a latency the stand-ins
// can wait for; a unit the file sets to always or never fill does so.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "sdk/ad_fill.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    sdk::AdFill fill;
    fill.loadText(text, "ads_fill.json");
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return 0;
    for (const auto& [unit, entry] : doc.items()) {
        const sdk::FillDecision d = fill.decide(unit, false);
        fuzz::check(d.latency >= 0 && d.latency <= 3600, "a latency in 0..3600 s", unit);
        if (!entry.is_object()) continue;
        auto rate = entry.find("rate");
        if (rate == entry.end() || !rate->is_number()) continue;
        const double r = rate->get<double>();
        if (r >= 1) fuzz::check(d.fills, "a rate of 1 or more always fills", unit);
        if (r <= 0) fuzz::check(!d.fills, "a rate of 0 or less never fills", unit);
    }
    return 0;
}
