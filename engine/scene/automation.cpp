#include "engine/scene/automation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/web_url.h"

namespace eng {

std::string readScriptSeconds(const std::string& word, bool zeroAllowed, double& out) {
    // Quoted as written, but short: a line of a script may be of any length.
    const std::string quoted = "'" + printableForLog(word, 40) + "'";
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    const bool whole = !word.empty() && end == word.c_str() + word.size();
    // Out of the double's range: strtod gives HUGE_VAL with ERANGE; a tiny one rounds to zero.
    const bool huge = whole && errno == ERANGE && std::fabs(v) > 1.0;
    if (!whole || std::isnan(v) || (!huge && !std::isfinite(v))) return quoted + " is not a number of seconds";
    const std::string most = std::to_string(static_cast<long>(kMaxScriptSeconds)) + " (one day)";
    const std::string range = zeroAllowed ? "from 0 to " + most : "above 0, up to " + most;
    if (v < 0.0) return quoted + " is negative: give seconds " + range;
    if (!zeroAllowed && v == 0.0) return quoted + " is no time: give seconds " + range;
    if (huge || v > kMaxScriptSeconds) return quoted + " is longer than a day: give seconds " + range;
    out = v;
    return "";
}

}  // namespace eng
