/*
 * Turns each distinct pair of check and key into one log line, stamped with game time and frame
 * when an engine is current, and keeps the first line for callers.
 */
#include "app/invariant_log.h"

#include <sstream>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace app {

void InvariantLog::broken(const std::string& check, const std::string& key, const std::string& what) {
    // A pair seen before ends here.
    if (!reported_.insert(check + "\n" + key).second) return;
    std::ostringstream line;
    line << "invariant broken: " << check << ": " << what;
    if (eng::Engine* e = eng::Engine::current()) {
        line.precision(2);
        line << std::fixed << " (game time " << e->time().time << " s, frame " << e->time().frameCount << ")";
    }
    if (first_.empty()) first_ = line.str();
    eng::log(line.str());  // the log echoes to standard error too
}

}  // namespace app
