/*
 * Formats the current time to the second, so calls within one second return equal stamps.
 */
#include "engine/platform/utc_stamp.h"

#include <ctime>

namespace eng {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace eng
