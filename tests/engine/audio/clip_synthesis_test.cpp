#include "engine/audio/clip_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

    ASSERT_EQ(clips.all().size(), 3u);
    EXPECT_EQ(clips.at(0)->name(), "long");
    EXPECT_EQ(clips.at(0)->channels(), 2);
    EXPECT_NEAR(clips.at(0)->length(), 0.1, 1e-6);
    EXPECT_EQ(clips.at(1)->name(), "short");
    EXPECT_FLOAT_EQ(clips.at(1)->sample(0), -0.25f);
    EXPECT_TRUE(clips.at(2)->pcm().empty()) << "an entry without a maker is a silent clip";
    EXPECT_EQ(clips.find("short"), clips.at(1));
    EXPECT_EQ(clips.find("missing"), nullptr);
    EXPECT_GE(clips.buildSeconds(), 0.0);
    EXPECT_EQ(calls.load(), 2) << "each maker runs once";
}

// The build returns before the samples are made; a `later` entry is made after the others, and a
// reader that comes first gets it at once, made once for every copy.
TEST(SynthesisedClips, ReturnsAtOnceAndMakesLaterEntriesAfterTheOthers) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> laterCalls{0};
    const std::vector<ClipRecipe> recipe{{"slow", 1,
                                          [released] {
                                              released.wait();
                                              return std::vector<float>(100, 0.1f);
                                          }},
                                         {"theme", 2,
                                          [&laterCalls] {
                                              ++laterCalls;
                                              return std::vector<float>(
                                                  9, 0.2f);  // a partial stereo frame at the end is dropped
                                          },
                                          true}};
    const SynthesisedClips clips = SynthesisedClips::build(recipe);
    EXPECT_FALSE(clips.at(0)->ready()) << "the build does not wait for its makers";
    EXPECT_EQ(clips.at(0)->name(), "slow");
    EXPECT_EQ(laterCalls.load(), 0) << "a later entry waits for the others";
    const AudioClip copy = *clips.at(1);
    EXPECT_EQ(copy.frames(), 4u) << "reading first makes it at once";
    EXPECT_TRUE(clips.at(1)->ready());
    EXPECT_NEAR(clips.at(1)->sample(0), 0.2f, 1.0f / AudioClip::kFullScale);
    release.set_value();
    EXPECT_EQ(clips.at(0)->frames(), 100u);
    EXPECT_EQ(laterCalls.load(), 1) << "made once, shared by the copy";
}

// Start-up draws its first frame on every core: the clips are made one at a time, in the recipe's
// order, not a thread a clip. A later entry (the level theme) is not made at all until it is asked
// for, and then on a worker, after the others.
TEST(SynthesisedClips, OneWorkerMakesTheEntriesInTurnAndALaterOneOnlyWhenAskedFor) {
    std::mutex mutex;
    std::vector<std::string> made;
    std::vector<std::thread::id> makers;
    std::atomic<int> running{0}, mostAtOnce{0};
    auto maker = [&](std::string name) {
        return [&, name] {
            const int now = ++running;
            for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // long enough for makers to overlap
            {
                std::lock_guard<std::mutex> lock(mutex);
                made.push_back(name);
                makers.push_back(std::this_thread::get_id());
            }
            --running;
            return std::vector<float>(64, 0.1f);
        };
    };
    const std::vector<ClipRecipe> recipe{
        {"theme", 2, maker("theme"), true}, {"a", 1, maker("a")}, {"b", 1, maker("b")}, {"c", 1, maker("c")}};
    const SynthesisedClips clips = SynthesisedClips::build(recipe);
    auto allReady = [&clips] {
        return std::all_of(clips.all().begin(), clips.all().end(), [](const AudioClipPtr& c) { return c->ready(); });
    };
    while (!clips.at(1)->ready() || !clips.at(2)->ready() || !clips.at(3)->ready()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time enough for a worker to go on to it
    EXPECT_FALSE(clips.at(0)->ready()) << "nobody asked for the theme";
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(made, (std::vector<std::string>{"a", "b", "c"}));
    }
    clips.at(0)->prepare();
    clips.at(0)->prepare();  // asking again makes it once
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!allReady() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(allReady());
    EXPECT_EQ(made, (std::vector<std::string>{"a", "b", "c", "theme"}));
    EXPECT_NE(makers.back(), std::this_thread::get_id()) << "made on a worker, not by the one who asked";
    EXPECT_EQ(mostAtOnce.load(), 1);
}

// Asked for while the others are still being made, a later entry waits for them.
TEST(SynthesisedClips, ALaterEntryAskedForEarlyWaitsForTheOthers) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> themeMade{false};
    const std::vector<ClipRecipe> recipe{{"slow", 1,
                                          [released] {
                                              released.wait();
                                              return std::vector<float>(10, 0.1f);
                                          }},
                                         {"theme", 2,
                                          [&themeMade] {
                                              themeMade = true;
                                              return std::vector<float>(8, 0.2f);
                                          },
                                          true}};
    const SynthesisedClips clips = SynthesisedClips::build(recipe);
    clips.at(1)->prepare();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(themeMade.load()) << "not beside the first entries";
    release.set_value();
    EXPECT_EQ(clips.at(1)->frames(), 4u);
    EXPECT_TRUE(themeMade.load());
    EXPECT_TRUE(clips.at(0)->ready());
}
