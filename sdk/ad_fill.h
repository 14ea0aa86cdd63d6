#pragma once
// Whether an advert request fills, and how long the answer takes, per unit id. Read from a JSON
// settings file ({"unit-id": {"rate": 0.8, "latency": 1.5}, ...}); units the file does not name
// use the defaults. A seeded generator makes a run repeatable; command-line overrides apply to
// every unit, test units included; otherwise test units always fill. Safe from any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace sdk {

struct AdFillSettings {
    std::string filePath;  // empty: no file
    uint64_t seed = 1;
    double defaultRate = 1.0;               // 0..1
    double defaultLatency = 0.5;            // seconds
    std::optional<double> rateOverride;     // --ad-fill
    std::optional<double> latencyOverride;  // --ad-latency
};

struct FillDecision {
    bool fills = true;
    double latency = 0.0;  // seconds until the answer arrives
};

class AdFill {
public:
    explicit AdFill(AdFillSettings settings = {});
    // Reads the settings file; a missing file is fine, a damaged one is logged and ignored.
    void loadFile();
    // The same for the file's text; `origin` names it in the log.
    void loadText(const std::string& text, const std::string& origin);
    // Scripted fill for one unit (tests, tools); wins over the file but not over the overrides.
    void setUnit(const std::string& unitId, double rate, double latency);
    // Draws the outcome of one load. `alwaysFill` is test mode or a test unit; a rate override
    // wins over it.
    FillDecision decide(const std::string& unitId, bool alwaysFill);
    const AdFillSettings& settings() const { return settings_; }
    // How many loads have been asked of a unit (diagnostics and tests).
    int requests(const std::string& unitId);

private:
    struct Unit {
        double rate;
        double latency;
    };
    AdFillSettings settings_;
    std::mutex mutex_;
    std::map<std::string, Unit> units_;
    std::map<std::string, int> requests_;
    std::mt19937_64 rng_;
};

}  // namespace sdk
