/*
 * Checks how the game record and the analytics flags travel between memory and the preference
 * store at start, save and quit. A test builds a CoreWorld, plants stored text if it needs some,
 * boots, and then compares the shared records, the log and the raw stored text. The order matters:
 * building a world empties the store and boot() runs the load, so text has to be planted between
 * the two. The store and records are shared by the whole process, which is why the last test,
 * having opened a store on a file, goes back to one without.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/core/screen_notice.h"
#include "game/core/stored_records.h"
#include "tests/support/core_world.h"

namespace {

eng::PrefsStore& prefs() { return eng::PrefsStore::instance(); }

// The damaged texts kept under "<key>.damaged-<time>" keys, in key order.
std::vector<std::string> damagedCopies(const std::string& key) {
    std::vector<std::string> out;
    // With a start position of 0, rfind can only match at the beginning of the key, which makes it
    // a starts-with test: "GameData.damaged-5" is taken, "GameData" itself is not.
    for (const auto& [k, v] : prefs().all())
        if (k.rfind(key + ".damaged-", 0) == 0) out.push_back(v);
    return out;
}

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
    // The load has to put up with a key it has no use for, Extra, and with missing ones:
    // ModeSelection is not in the flags text and is expected to stay false.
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
    // Three kinds of damage: a value of the wrong type, an object cut off before its closing
    // brace, and sound JSON that is not an object. In the second, Coins could be read as 12, yet
    // 77 is expected below, so a damaged text is not taken in part.
    for (const char* damaged : {R"({"Coins":"lots"})", "{\"Coins\":12", "[3]"}) {
        CoreWorld w;
        // Given values of their own before the load, so that a reset to the shipped ones would be
        // noticed as well as a partial read.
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
        EXPECT_EQ(damagedCopies("GameData"), std::vector<std::string>{damaged});  // the damaged text is never lost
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
    // The line is matched up to its first key only, so LevelCompletedM0 has to come first in the
    // stored form.
    EXPECT_EQ(w.countLog("GameData saved in the preference store: {\"LevelCompletedM0\""), 1);
}

TEST(Persistence, ASecondManagerInALaterSceneDestroysItselfAndTheFirstStays) {
    CoreWorld w;
    // A record for the second manager alone: had that manager taken over, `first->GData` or the
    // instance would no longer match below.
    GameData other;
    w.scene("Again", [&other](eng::Scene& s) {
        auto& pdm = s.create("PersistentDataManager").addComponent<PersistentDataManager>();
        pdm.GData = &other;
        s.create("GameManager").addComponent<GameManager>();
    });
    w.boot();
    PersistentDataManager* first = PersistentDataManager::instance.get();
    // Kept on the GameManager itself, so finding 6 and 1 again after the change of scene shows
    // that the first one lived on and no fresh one took its place.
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

TEST(Persistence, AQuitBeforeTheLoadRanNeverSavesTheShippedRecordsOverTheStoredOnes) {
    // FirstTime is false here and true in the shipped record, so writing the unloaded record at
    // quit would wipe out progress and change this text.
    const std::string progress =
        R"({"LevelCompletedM0":3,"LevelCompletedM1":0,"Coins":750,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
    const std::string flags = R"({"FirstLoading":true,"MainMenu":true})";
    CoreWorld w;
    prefs().setString("GameData", progress);
    prefs().setString("AnalyticsData", flags);
    w.load("Boot");  // created, but no frame has run: nothing is loaded yet
    w.engine.notifyQuit();
    EXPECT_EQ(prefs().getString("GameData"), progress);
    EXPECT_EQ(prefs().getString("AnalyticsData"), flags);
    EXPECT_EQ(w.countLog("GameData not saved: it has not been loaded yet"), 1);
    EXPECT_EQ(w.countLog("AnalyticsData not saved: it has not been loaded yet"), 1);
}

TEST(Persistence, EveryDamagedTextIsKeptOnceUnderAKeyOfItsOwn) {
    // Each quit puts a good text in place of the damaged one after a copy is set aside. The third
    // run meets the same text as the second, so three damaged starts leave two copies.
    const char* runs[] = {"{\"Coins\":111", "{\"Coins\":222", "{\"Coins\":222"};
    for (const char* damaged : runs) {
        // One process per run; the store carries over as the file would.
        auto kept = prefs().all();
        // A new world starts with an empty store, so the contents are read before this line and
        // written back after it. Otherwise no run would see the copies made by the earlier ones.
        CoreWorld w;
        for (const auto& [k, v] : kept) prefs().setString(k, v);
        prefs().setString("GameData", damaged);
        w.boot();
        w.engine.notifyQuit();
    }
    EXPECT_EQ(damagedCopies("GameData"), (std::vector<std::string>{"{\"Coins\":111", "{\"Coins\":222"}))
        << "the second damage keeps the first copy; the same damage twice is kept once";
    EXPECT_EQ(prefs().getString("GameData"), toStoredText(GameData::shared()));
}

TEST(Persistence, LevelCountersOutsideTheLevelTableAreClampedOnLoad) {
    struct Case {
        const char* stored;
        int m0, m1;
        const char* logged;  // "" for nothing
    };
    // The rows go below the range (-1 becomes 0), far above it (2147483647, the largest 32-bit
    // int, becomes 14) and onto both of its ends, where 0 and 14 stay as they are and nothing is
    // logged.
    const Case cases[] = {
        {R"({"LevelCompletedM0":-1,"LevelCompletedM1":3,"FirstTime":false})", 0, 3,
         "LevelCompletedM0 was -1, outside 0..14; now 0"},
        {R"({"LevelCompletedM0":14,"LevelCompletedM1":2147483647,"FirstTime":false})", 14, 14,
         "LevelCompletedM1 was 2147483647, outside 0..14; now 14"},
        {R"({"LevelCompletedM0":0,"LevelCompletedM1":14,"FirstTime":false})", 0, 14, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CoreWorld w;
        prefs().setString("GameData", c.stored);
        w.boot();
        EXPECT_EQ(GameData::shared().LevelCompletedM0, c.m0);
        EXPECT_EQ(GameData::shared().LevelCompletedM1, c.m1);
        if (*c.logged) {
            EXPECT_EQ(w.countLog(c.logged), 1);
        } else {
            EXPECT_EQ(w.countLog("outside 0..14"), 0);
        }
        EXPECT_EQ(prefs().getString("GameData"), c.stored) << "rewritten only by the next save";
        w.gm().SaveData();
        EXPECT_EQ(prefs().getString("GameData"), toStoredText(GameData::shared()));
    }
}

TEST(Persistence, WhileProgressCannotBeSavedANoticeOnScreenSaysSo) {
    // The process id keeps test runs side by side out of each other's directory. Whatever is left
    // under that name is removed, since an existing directory would let the saves succeed.
    const auto dir = std::filesystem::temp_directory_path() / ("br-notice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    CoreWorld w;
    prefs().open((dir / "prefs.json").string());  // its directory does not exist yet: saves fail
    w.boot();
    // Looks in the persistent scene, because the notice has to outlast a change of scene. A
    // missing label, one without text and a hidden one all give an empty string, so "" means that
    // nothing can be read on the screen.
    auto noticeText = [&]() -> std::string {
        eng::GameObject* label = w.engine.scenes().persistentScene().findPath("Notices/SaveNotice/Text");
        auto* t = label ? label->getComponent<eng::Text>() : nullptr;
        return t && label->activeInHierarchy() ? t->text : std::string();
    };
    EXPECT_EQ(noticeText(), "");

    w.gm().SaveData();
    // Saving by hand brings out the failure at once; the frame after it gives the notice time to
    // appear.
    EXPECT_FALSE(prefs().save());
    w.frames(1);
    EXPECT_TRUE(ScreenNotice::showing(PersistentDataManager::kSaveNoticeName));
    EXPECT_EQ(noticeText().rfind("Progress cannot be saved\n", 0), 0u) << noticeText();
    EXPECT_NE(noticeText().find("No such file or directory"), std::string::npos) << noticeText();
    w.gm().ChangeScene("Other");
    w.frames(2);
    EXPECT_NE(noticeText(), "") << "still shown on the next screen";

    // With the directory there the same save succeeds, and the notice has to go without any action
    // by the player.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(prefs().save());
    w.frames(1);
    EXPECT_EQ(noticeText(), "");
    EXPECT_FALSE(ScreenNotice::showing(PersistentDataManager::kSaveNoticeName));

    prefs().open("");  // back to no file for the tests that follow
    std::filesystem::remove_all(dir);
}

}  // namespace
