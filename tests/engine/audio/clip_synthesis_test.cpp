#include "engine/audio/clip_synthesis.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace eng;

TEST(SynthesisedClips, MakesEveryRecipeEntryInItsOrder) {
    std::atomic<int> calls{0};
    auto samples = [&calls](size_t n, float v) {
        return [&calls, n, v] {
            ++calls;
            return std::vector<float>(n, v);
        };
    };
    const std::vector<ClipRecipe> recipe{
        {"long", 2, samples(8820, 0.5f)}, {"short", 1, samples(441, -0.25f)}, {"empty", 1, nullptr}};
    const SynthesisedClips clips = SynthesisedClips::build(recipe);

    EXPECT_EQ(calls.load(), 2) << "each maker runs once";
    ASSERT_EQ(clips.all().size(), 3u);
    EXPECT_EQ(clips.at(0)->name(), "long");
    EXPECT_EQ(clips.at(0)->channels(), 2);
    EXPECT_NEAR(clips.at(0)->length(), 0.1, 1e-6);
    EXPECT_EQ(clips.at(1)->name(), "short");
    EXPECT_FLOAT_EQ(clips.at(1)->samples().at(0), -0.25f);
    EXPECT_TRUE(clips.at(2)->samples().empty()) << "an entry without a maker is a silent clip";
    EXPECT_EQ(clips.find("short"), clips.at(1));
    EXPECT_EQ(clips.find("missing"), nullptr);
    EXPECT_GE(clips.buildSeconds(), 0.0);
}
