/*
 * Runs the start-up and loading scenes on the engine's clock and checks when each one moves on and
 * what it leaves in the shared GameData. FlowWorld registers the scenes, and a test puts its data
 * in place before start() loads First. From there StartLoading leads to MainMenu; from Loading,
 * the game manager's MmToLevelLoading decides between ModSelection after a fixed wait and GamePlay
 * as soon as its load is done.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/core/loading_handler.h"
#include "game/core/start_loading.h"
#include "tests/support/core_world.h"

namespace {

// The first scene as the game holds it, a loading bar, and the scenes it leads to.
class FlowWorld : public CoreWorld {
public:
    FlowWorld() {
        scene("First", [this](eng::Scene& s) {
            addPersistentCore(s, sink);
            auto& bar = s.create("LoadingFilImage").addComponent<eng::Image>();
            bar.fillAmount = 0.0f;
            auto& sl = s.create("StartLoading").addComponent<StartLoading>();
            sl.Gdata = &GameData::shared();
            sl.LoadingFilImage = &bar;
        });
        scene("Loading", [](eng::Scene& s) {
            auto& bar = s.create("fillImg").addComponent<eng::Image>();
            bar.fillAmount = 0.0f;
            auto& logo = s.create("Logo");
            logo.transform().setLocalScale(glm::vec3(0.8f));
            auto& lh = s.create("LoadingHandler").addComponent<LoadingHandler>();
            lh.fillImg = &bar;
            lh.Logo = &logo;
        });
        for (const char* name : {"MainMenu", "ModSelection"}) scene(name, [](eng::Scene& s) { s.create("Screen"); });
        // A level scene whose asynchronous build takes several frames.
        engine.scenes().registerScene("GamePlay", [](eng::SceneRecipe& r) {
            // Part5 is made by the last step; finding it at the end of the level test shows that
            // the whole build ran.
            for (int i = 0; i < 6; ++i) r.step("part", [i](eng::Scene& s) { s.create("Part" + std::to_string(i)); });
        });
    }
    void start() {
        load("First");
        frames(1);
    }
    eng::Image* image(const char* name) {
        auto* go = engine.findPath(name);
        return go ? go->getComponent<eng::Image>() : nullptr;
    }
};

TEST(SceneFlow, FirstLaunchResetsProgressAfterOneSecondWithoutSaving) {
    FlowWorld w;
    GameData::shared().Coins = 30;  // a shipped record that still says FirstTime
    GameData::shared().LevelCompletedM0 = 4;
    w.start();
    // 0.9 and then 1.1 seconds lie either side of the one-second reset.
    w.seconds(0.9);
    EXPECT_TRUE(GameData::shared().FirstTime);
    EXPECT_EQ(GameData::shared().Coins, 30);
    w.seconds(0.2);
    EXPECT_FALSE(GameData::shared().FirstTime);
    EXPECT_EQ(GameData::shared().Coins, 0);
    EXPECT_EQ(GameData::shared().LevelCompletedM0, 0);
    EXPECT_EQ(GameData::shared().PlayerName, std::optional<std::string>(""));
    EXPECT_FALSE(eng::PrefsStore::instance().hasKey("GameData"));
}

TEST(SceneFlow, StoredProgressWithFirstTimeFalseIsKept) {
    FlowWorld w;
    // Written before start(), so that it is there when the first scene looks for stored progress;
    // the two seconds that follow outlast the one-second reset.
    eng::PrefsStore::instance().setString("GameData", R"({"LevelCompletedM0":7,"Coins":120,"FirstTime":false})");
    w.start();
    w.seconds(2);
    EXPECT_EQ(GameData::shared().LevelCompletedM0, 7);
    EXPECT_EQ(GameData::shared().Coins, 120);
}

TEST(SceneFlow, FirstLoadingEventAtThreeSecondsAndMainMenuAtTen) {
    FlowWorld w;
    w.start();
    w.seconds(2.9);
    EXPECT_TRUE(w.sink.events.empty());
    w.seconds(0.2);
    ASSERT_EQ(w.sink.events.size(), 1u);
    EXPECT_EQ(w.sink.events[0].names, std::vector<std::string>{"First_Loading"});
    // 2.9 + 0.2 = 3.1 seconds of the ten, hence 0.31; 6.8 more makes 9.9, still in First, and
    // another 0.3 passes ten.
    EXPECT_NEAR(w.image("LoadingFilImage")->fillAmount, 0.31f, 0.02f);  // the bar fills evenly
    w.seconds(6.8);
    EXPECT_EQ(w.sceneName(), "First");
    w.seconds(0.3);
    EXPECT_EQ(w.sceneName(), "MainMenu");
}

TEST(SceneFlow, LoadingFromTheMainMenuWaitsFiveSecondsThenOpensModeSelection) {
    FlowWorld w;
    w.start();
    w.gm().ChangeScene("Loading");
    // Set before any frame runs, so the loading screen finds it. The flag must be down again
    // afterwards, or the next level load would go to mode selection instead.
    w.gm().MmToLevelLoading = true;
    w.frames(2);
    w.seconds(4.8);
    EXPECT_EQ(w.sceneName(), "Loading");
    EXPECT_FALSE(w.engine.scenes().changePending());  // the level is never loaded on this way
    w.seconds(0.4);
    EXPECT_EQ(w.sceneName(), "ModSelection");
    EXPECT_FALSE(w.gm().MmToLevelLoading);
}

TEST(SceneFlow, LoadingALevelFollowsTheAsynchronousLoadWithoutTheFixedWait) {
    FlowWorld w;
    w.start();
    w.gm().ChangeScene("Loading");
    w.frames(2);
    ASSERT_EQ(w.sceneName(), "Loading");
    // A value below any fill: the first reading passes the check against falling and, through last
    // >= 0, is not counted as a rise. Readings of 0, 0 and 0.2 set rose only at the third.
    float last = -1.0f;
    bool rose = false;
    int framesToLevel = 0;
    // The cap of 60 frames ends the loop if the level never arrives.
    while (w.sceneName() == "Loading" && framesToLevel < 60) {
        if (auto* bar = w.image("fillImg")) {
            EXPECT_GE(bar->fillAmount, last);
            rose |= last >= 0.0f && bar->fillAmount > last;
            last = bar->fillAmount;
        }
        w.frames(1);
        ++framesToLevel;
    }
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_TRUE(rose);
    EXPECT_LT(framesToLevel, 20);  // well under the five-second bar of the other way
    EXPECT_NE(w.engine.findPath("Part5"), nullptr);
}

}  // namespace
