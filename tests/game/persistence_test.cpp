#include <gtest/gtest.h>

#include "game/core/stored_records.h"
#include "tests/game/core_fixture.h"

namespace {

eng::PrefsStore& prefs() { return eng::PrefsStore::instance(); }

TEST(Persistence, FirstLaunchLogsBothNotFoundLinesAndWritesNothing) {
    CoreWorld w;
    w.boot();
    EXPECT_EQ(w.countLog("No GameData Found"), 1);
    EXPECT_EQ(w.countLog("No AnalyticsData Found"), 1);
    EXPECT_TRUE(GameData::shared().FirstTime);  // the shipped values stand
    EXPECT_FALSE(prefs().hasKey("GameData"));
    EXPECT_FALSE(prefs().hasKey("AnalyticsData"));
}

TEST(Persistence, StoredRecordsReplaceTheShippedOnesAtStart) {
    CoreWorld w;
    prefs().setString("GameData", R"({"LevelCompletedM0":5,"Coins":900,"FirstTime":false,"Extra":1})");
    prefs().setString("AnalyticsData", R"({"FirstLoading":true,"MainMenu":true})");
    w.boot();
    EXPECT_EQ(GameData::shared().LevelCompletedM0, 5);
    EXPECT_EQ(GameData::shared().Coins, 900);
    EXPECT_FALSE(GameData::shared().FirstTime);
    EXPECT_TRUE(GA::shared().MainMenu);
    EXPECT_FALSE(GA::shared().ModeSelection);
    EXPECT_EQ(w.countLog("GameData loaded from the preference store"), 1);
}

TEST(Persistence, DamagedTextKeepsTheRecordLogsAndIsReplacedOnlyByTheNextSave) {
    for (const char* damaged : {R"({"Coins":"lots"})", "{\"Coins\":12", "[3]"}) {
        CoreWorld w;
        GameData::shared().Coins = 77;
        GameData::shared().FirstTime = false;
        prefs().setString("GameData", damaged);
        w.boot();
        EXPECT_EQ(GameData::shared().Coins, 77) << damaged;
        EXPECT_FALSE(GameData::shared().FirstTime) << damaged;
        EXPECT_EQ(w.countLog("Stored GameData is damaged"), 1) << damaged;
        EXPECT_EQ(w.countLog("No GameData Found"), 0) << damaged;
        w.seconds(2);  // the first-launch check has run: still nothing written
        EXPECT_EQ(prefs().getString("GameData"), damaged);
        w.gm().SaveData();
        EXPECT_EQ(prefs().getString("GameData"), toStoredText(GameData::shared()));
        EXPECT_EQ(prefs().getString("GameData.damaged"), damaged);  // the damaged text is never lost
    }
}

TEST(Persistence, QuitSavesBothRecordsInTheStoredForm) {
    CoreWorld w;
    w.boot();
    GameData::shared().Coins = 250;
    GA::shared().LevelSelection = true;
    w.engine.notifyQuit();
    EXPECT_EQ(prefs().getString("GameData"), toStoredText(GameData::shared()));
    EXPECT_EQ(prefs().getString("AnalyticsData"), toStoredText(GA::shared()));
    EXPECT_EQ(w.countLog("GameData saved in the preference store: {\"LevelCompletedM0\""), 1);
}

TEST(Persistence, ASecondManagerInALaterSceneDestroysItselfAndTheFirstStays) {
    CoreWorld w;
    GameData other;
    w.scene("Again", [&other](eng::Scene& s) {
        auto& pdm = s.create("PersistentDataManager").addComponent<PersistentDataManager>();
        pdm.GData = &other;
        s.create("GameManager").addComponent<GameManager>();
    });
    w.boot();
    PersistentDataManager* first = PersistentDataManager::instance.get();
    w.gm().LevelSelected = 6;
    w.gm().ModeSelected = 1;
    w.gm().ChangeScene("Again");
    w.frames(2);
    EXPECT_EQ(w.sceneName(), "Again");
    EXPECT_EQ(PersistentDataManager::instance.get(), first);
    EXPECT_EQ(first->GData, &GameData::shared());
    EXPECT_EQ(w.engine.findObjectsOfType<PersistentDataManager>().size(), 1u);
    EXPECT_EQ(w.engine.findObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(w.gm().LevelSelected, 6);
    EXPECT_EQ(w.gm().ModeSelected, 1);
}

}  // namespace
