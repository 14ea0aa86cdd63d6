// The menus with a keyboard: Escape closes the open panel or goes back one screen (on the main
// menu it asks whether to leave), the arrows move a visible focus, Return presses.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace {

using e2e::active;

std::string tapKey(const std::string& key) { return "key " + key + " down\nwait 0.05\nkey " + key + " up\nwait 0.2\n"; }

TEST(MenuKeys, EscapeGoesBackArrowsMoveTheFocusReturnPresses) {
    e2e::GameRun run;
    const std::string script = "until scene MainMenu 20\nwait 0.5\n" + tapKey("escape") + run.dump("exit.json") +
                               tapKey("escape") + run.dump("closed.json") + tapKey("down") + run.dump("first.json") +
                               tapKey("down") + run.dump("focus.json") + tapKey("return") + run.dump("info.json") +
                               tapKey("escape") + run.dump("back.json") +
                               "press MainMenuHandler.PlayBtn\nuntil scene ModSelection 20\nwait 0.5\n" +
                               tapKey("escape") + "wait 0.5\n" + run.dump("menu.json") + "quit\n";
    auto r = run.script(script).start(e2e::kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    auto exit = run.readJson("exit.json");
    EXPECT_TRUE(active(exit, "Canvas/exitPanel"));  // Escape on the main menu asks whether to leave
    EXPECT_FALSE(active(exit, "FocusRing"));        // no key that moves the focus yet
    auto closed = run.readJson("closed.json");
    EXPECT_FALSE(active(closed, "Canvas/exitPanel"));  // and again says no
    EXPECT_EQ(closed.at("scene"), "MainMenu");

    // The first key shows the focus on PLAY; from there, down reaches the row of smaller buttons,
    // and the ring stands round the focused button.
    auto first = run.readJson("first.json");
    ASSERT_TRUE(active(first, "FocusRing"));
    const auto& play = first.at("rects").at("Canvas/MainPanel/PlayBtn");
    EXPECT_LT(first.at("rects").at("FocusRing/Top")[1].get<double>(), play[1].get<double>());
    EXPECT_GT(first.at("rects").at("FocusRing/Top")[1].get<double>(), play[1].get<double>() - 30.0);
    auto focus = run.readJson("focus.json");
    ASSERT_TRUE(active(focus, "FocusRing"));
    const auto& ring = focus.at("rects").at("FocusRing/Top");
    const auto& info = focus.at("rects").at("Canvas/MainPanel/InfoBtn");
    EXPECT_LT(ring[0].get<double>(), info[0].get<double>());
    EXPECT_GT(ring[0].get<double>() + ring[2].get<double>(), info[0].get<double>() + info[2].get<double>());
    EXPECT_LT(ring[1].get<double>(), info[1].get<double>());

    auto opened = run.readJson("info.json");
    EXPECT_TRUE(active(opened, "Canvas/InfoPanel"));
    auto back = run.readJson("back.json");
    EXPECT_FALSE(active(back, "Canvas/InfoPanel"));
    EXPECT_TRUE(active(back, "Canvas/MainPanel"));
    EXPECT_EQ(run.readJson("menu.json").at("scene"), "MainMenu");  // back one screen from mode selection
}

}  // namespace
