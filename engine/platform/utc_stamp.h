#pragma once
// The time now in UTC as a stamp for names (20270103-101500): what a damaged file or record is
// kept under, so copies sort by when they were made.
#include <string>

namespace eng {
std::string utcStamp();
}
