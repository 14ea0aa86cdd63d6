#pragma once
// What the game uses of the standard library that the web toolchain's older library lacks, in one
// form that builds with both: the coroutine names (there only under std::experimental) and the
// shortest decimal text of a number (its float to_chars is missing).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace eng {

// The fewest significant digits that read back as exactly `v` ("0.15", "100", "2.5e-07"), as
// plain decimals between 1e-5 and 1e21 and in exponent form outside; "inf", "-inf", "nan".
template <class Float>
std::string shortestText(Float v) {
    static_assert(std::numeric_limits<Float>::is_iec559, "a binary floating-point type");
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    int digits = 1;
    for (; digits < std::numeric_limits<Float>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        const Float back = sizeof(Float) == sizeof(float) ? static_cast<Float>(std::strtof(buf, nullptr))
                                                          : static_cast<Float>(std::strtod(buf, nullptr));
        if (back == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    const int exponent = v == 0 ? 0 : std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent < -5 || exponent >= 21) return buf;
    const int decimals = digits - 1 - exponent;
    std::snprintf(buf, sizeof buf, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(v));
    return buf;
}

}  // namespace eng
