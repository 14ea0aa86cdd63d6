#include "engine/platform/compat.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The texts the sliders, the settings file and the button bindings show: the fewest digits that
// read back as the same number, in plain decimals where that is how a person writes them.
TEST(ShortestText, GivesTheFewestDigitsThatReadBack) {
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.15f, "0.15"},          {100.0f, "100"},      {0.0f, "0"},      {-2.5f, "-2.5"},
                  {1.0f / 3, "0.33333334"}, {2.5e-7f, "2.5e-07"}, {1e22f, "1e+22"}, {0.0001f, "0.0001"}};
    for (const auto& c : floats) EXPECT_EQ(eng::shortestText(c.value), c.text) << c.value;
    EXPECT_EQ(eng::shortestText(0.1), "0.1");
    EXPECT_EQ(eng::shortestText(1234.5678), "1234.5678");
    EXPECT_EQ(eng::shortestText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(eng::shortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ShortestText, ReadsBackExactlyAcrossMagnitudes) {
    for (float v = 1e-6f; v < 1e9f; v = v * 1.37f + 1e-7f)
        EXPECT_EQ(std::strtof(eng::shortestText(v).c_str(), nullptr), v) << eng::shortestText(v);
    for (double v = 1e-9; v < 1e15; v = v * 3.1 + 1e-10)
        EXPECT_EQ(std::strtod(eng::shortestText(v).c_str(), nullptr), v) << eng::shortestText(v);
}

}  // namespace
