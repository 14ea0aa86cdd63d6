// A fresh engine is a fresh world: nothing one engine set reaches the next.
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/scene/engine.h"
#include "engine/scene/screen.h"

using namespace eng;

namespace {

struct Counter {
    int n = 0;
};
struct OwnerA {};
struct OwnerB {};

TEST(FreshEngine, StartsWithTheDefaultScreenLayersAndNoTypeState) {
    {
        // The inner scope matters: first must be gone before second is built below, because the
        // checks are about what survives an engine's end.
        Engine first;
        Screen::setSize(800, 600);
        Layers::define(8, "Enemy");
        first.typeState<Counter>(typeid(OwnerA)).n = 5;
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Layers::nameToLayer("Enemy"), 8);
        EXPECT_EQ(first.typeState<Counter>(typeid(OwnerA)).n, 5);
        // Both owners use the same Counter type, so a zero here proves that the state is keyed by
        // the owner passed in and not by Counter alone.
        EXPECT_EQ(first.typeState<Counter>(typeid(OwnerB)).n, 0) << "each owner type has its own";
    }
    Engine second;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Layers::nameToLayer("Enemy"), -1);
    EXPECT_EQ(Layers::nameToLayer("UI"), 5) << "the built-in names are there";
    EXPECT_EQ(second.typeState<Counter>(typeid(OwnerA)).n, 0);
}

TEST(FreshEngine, TakesTheSizeAWindowSetBeforeItAndGivesItBackAtItsEnd) {
    Screen::setSize(320, 240);  // a window opened before any engine
    {
        Engine e;
        EXPECT_EQ(Screen::width(), 320);
        EXPECT_EQ(Screen::height(), 240);
    }
    Engine next;
    // The early 320x240 applies to one engine only: after e ends, the next one starts from the
    // default size again.
    EXPECT_EQ(Screen::width(), 1280);
}

TEST(FreshEngineDeathTest, AskingForTheEngineWithoutOneStopsWithAMessage) {
    // The threadsafe style runs the test binary anew for the dying child instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Engine::current(), nullptr);
    EXPECT_DEATH(engine(), "no engine exists");
}

}  // namespace
