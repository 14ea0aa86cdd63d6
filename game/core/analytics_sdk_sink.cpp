/*
 * Forwards progression events to the SDK singleton, translating the status enum and unpacking the
 * name list into one or two arguments. On initialisation it chooses the queue file: the one the
 * data paths name if they exist, otherwise one in the preference store's folder.
 */
#include "game/core/analytics_sdk_sink.h"

#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "sdk/analytics_sdk.h"

namespace {
sdk::ProgressionStatus toSdk(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return sdk::ProgressionStatus::Start;
        case ProgressionStatus::Complete:
            return sdk::ProgressionStatus::Complete;
        case ProgressionStatus::Fail:
            return sdk::ProgressionStatus::Fail;
    }
    // Reached only by a value outside the three enumerators, which then counts as a start.
    return sdk::ProgressionStatus::Start;
}
}  // namespace

AnalyticsSdkSink& AnalyticsSdkSink::shared() {
    static AnalyticsSdkSink sink;
    return sink;
}

void AnalyticsSdkSink::initialize() {
    // The queue lives in the program's data directory, else next to the preference store.
    if (const eng::DataPaths* paths = eng::DataPaths::current()) {
        sdk::AnalyticsSdk::instance().initialize(paths->analyticsFile());
        return;
    }
    std::string dir;
    const std::string& prefs = eng::PrefsStore::instance().path();
    // A path such as "save/prefs" gives "save"; one with no slash, or only a leading one, leaves
    // dir empty.
    if (auto slash = prefs.find_last_of('/'); slash != std::string::npos) dir = prefs.substr(0, slash);
    if (dir.empty()) eng::log("Analytics: no data directory; events are kept in memory only");
    sdk::AnalyticsSdk::instance().initialize(dir.empty() ? std::string() : dir + "/analytics.jsonl");
}

void AnalyticsSdkSink::progression(ProgressionStatus status, const std::vector<std::string>& names) {
    auto& standIn = sdk::AnalyticsSdk::instance();
    // Names past the second are dropped, and an empty list sends nothing.
    if (names.size() >= 2)
        standIn.addProgressionEvent(toSdk(status), names[0], names[1]);
    else if (names.size() == 1)
        standIn.addProgressionEvent(toSdk(status), names[0]);
}
