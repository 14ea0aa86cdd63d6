/*
 * Sends background, foreground and quit notifications through AppEvents and records which
 * listeners are called. AppEvents keeps its state and its listeners for the whole process, so the
 * fixture resets it before and after each test. Listeners capture local variables by reference,
 * and one left registered would write to dead variables in a later test.
 */
#include "engine/platform/app_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using eng::AppEvents;

class AppEventsTest : public ::testing::Test {
protected:
    void SetUp() override { AppEvents::reset(); }
    void TearDown() override { AppEvents::reset(); }
};

TEST_F(AppEventsTest, ListenersHearChangesOfStateOnly) {
    std::vector<bool> heard;
    auto id = AppEvents::addListener([&](bool background) { heard.push_back(background); });
    AppEvents::notifyBackground();
    EXPECT_TRUE(AppEvents::inBackground());
    AppEvents::notifyBackground();  // reported twice by the window system: heard once
    AppEvents::notifyForeground();
    AppEvents::notifyForeground();
    EXPECT_FALSE(AppEvents::inBackground());
    AppEvents::removeListener(id);
    // This pair would append another true and false if the removed listener were still called.
    AppEvents::notifyBackground();
    AppEvents::notifyForeground();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(AppEventsTest, ListenersMayChangeTheListWhileBeingNotified) {
    std::vector<std::string> calls;
    // Zero stands for "not added yet". The first listener captures both ids by reference because
    // they are assigned only after it has been registered.
    AppEvents::ListenerId second = 0, added = 0;
    auto first = AppEvents::addListener([&](bool) {
        calls.push_back("first");
        AppEvents::removeListener(second);  // removed before its turn: not called
        if (!added) added = AppEvents::addListener([&](bool) { calls.push_back("added"); });
    });
    second = AppEvents::addListener([&](bool) { calls.push_back("second"); });
    AppEvents::notifyBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));  // the new one waits for the next event
    // The first listener now removes an id that is already gone, which must do no harm, and the
    // nonzero added id stops it from registering a second extra listener.
    AppEvents::notifyForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
    AppEvents::removeListener(first);
    AppEvents::removeListener(added);
}

TEST_F(AppEventsTest, QuitIsRequestedAndAnnounced) {
    int quits = 0, stateCalls = 0;
    auto q = AppEvents::addQuitListener([&] { ++quits; });
    auto s = AppEvents::addListener([&](bool) { ++stateCalls; });
    AppEvents::notifyBackground();
    AppEvents::notifyForeground();
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(AppEvents::quitRequested());
    // Requesting only raises the flag; the quit listeners run when notifyQuit is called.
    AppEvents::requestQuit();
    EXPECT_TRUE(AppEvents::quitRequested());
    AppEvents::notifyQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(stateCalls, 2);  // a quit listener is not a state listener and the other way round
    AppEvents::removeListener(q);
    AppEvents::removeListener(s);
}

}  // namespace
