// The sausage monsters in whole-program runs, played through the player's own input: a player who
// stops near a patrol in hard mode is caught and loses the level; a player who shoots every
// monster of a kill level wins it; a shot with a tree in the way is heard, flies and lands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/game_run.h"

using e2e::kHeadless;
using e2e::logHas;

// toPlayScript counts levels from 0, so 8 is level 9 and matches the Level09 objects; the second
// argument 1 picks hard mode. One script covers the loss, the restart and the second intro, with a
// dump at each stage.
TEST(Characters, StandingStillNearAPatrolInHardModeIsCaughtAndFailsTheLevel) {
    e2e::GameRun run;
    run.openLevels();
    // Level 9 from the porch: walk a second towards the nearest monster of the front yard, then
    // stand still.
    run.script(e2e::toPlayScript(8, 1) +
               "aim Enemies/Level09/Sausage1\n"
               "key w down\n"
               "wait 0.8\n"
               "key w up\n"
               "until active LevelFailed 20\n"
               "dump " +
               run.path("failed.json") +
               "\n"
               // Restart: the story intro plays again before the objective.
               "press UIManager.RestartBtn\n"
               "until active IntroCanvas 60\n"
               "dump " +
               run.path("intro.json") +
               "\n"
               "until active ObjectivePanel 30\n"
               "dump " +
               run.path("objective.json") + "\n");
    const e2e::RunResult r = run.start(kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json dump = run.readJson("failed.json");
    // This log line marks a catch: the test that wins by shooting checks that it is absent.
    EXPECT_TRUE(logHas(dump, "Pakra Gaya"));
    EXPECT_GT(e2e::effectCount(dump, "EvilLaugh"), 0);
    EXPECT_GT(e2e::effectCount(dump, "MagicSound"), 0);
    EXPECT_TRUE(dump["objects"]["Panels/LevelFailed"]["active"].get<bool>());
    EXPECT_FALSE(dump["objects"]["Player"]["active"].get<bool>());

    const nlohmann::json intro = run.readJson("intro.json");
    EXPECT_TRUE(intro["objects"]["StoryIntro/firstIdleCam"]["active"].get<bool>()) << "from its first shot";
    EXPECT_FALSE(intro["objects"]["Panels/ObjectivePanel"]["active"].get<bool>());
    const nlohmann::json objective = run.readJson("objective.json");
    // Both times come from one run, so the difference is how long the intro held the objective
    // back: if the intro dump reads 100, this one must read 114.9 or more.
    EXPECT_GE(objective["gameTime"].get<double>() - intro["gameTime"].get<double>(), 14.9)
        << "the objective waits for the whole intro";
    EXPECT_FALSE(objective["objects"]["IntroCanvas"]["active"].get<bool>());
}

TEST(Characters, ShootingEveryMonsterOfAKillLevelWinsIt) {
    e2e::GameRun run;
    run.openLevels();
    // One shot a monster: the loop adds an aim, a wait of 0.1 s and a press of the shoot button
    // for each of the three, with no second try, so a monster that survives its shot leaves the
    // level unwon and the script waits in vain for the panel.
    std::string script = e2e::toPlayScript(8, 0);  // the rifle is drawn at the start
    for (const char* monster : {"Sausage1", "Sausage2", "Sausage3"})
        script += std::string("aim Enemies/Level09/") + monster + "\nwait 0.1\npress PlayerManager.ShootButtonClick\n";
    script += "until active LevelCompletePanel 15\ndump " + run.path("won.json") + "\n";
    run.script(script);
    const e2e::RunResult r = run.start(kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json dump = run.readJson("won.json");
    EXPECT_TRUE(dump["objects"]["Panels/LevelCompletePanel"]["active"].get<bool>());
    EXPECT_FALSE(logHas(dump, "Pakra Gaya"));
    int deaths = 0;
    // The comparison counts as 0 or 1, so deaths becomes the number of entries named death.
    for (const auto& e : dump["sound"]["effects"]) deaths += e.get<std::string>() == "death";
    EXPECT_EQ(deaths, 3);
    // A killed monster is gone from the dump altogether, so its path is looked for instead of an
    // active flag.
    for (const char* monster : {"Sausage1", "Sausage2", "Sausage3"})
        EXPECT_FALSE(dump["objects"].contains(std::string("Enemies/Level09/") + monster)) << monster;
}

TEST(Characters, ARocketThatATreeStopsIsHeardFliesAndBlowsUpOnTheTree) {
    e2e::GameRun run;
    run.openLevels();
    // Level 12 from its spawn: the tree by the drive stands between the player and the monster
    // patrolling past the parked van.
    run.script(e2e::toPlayScript(11, 0) +
               "aim Yard/Fence/Tree28\n"
               "wait 0.05\n"
               "press PlayerManager.ShootButtonClick\n"
               "wait 0.05\n"
               "dump " +
               run.path("flying.json") +
               "\n"
               "wait 0.4\n"
               "dump " +
               run.path("landed.json") + "\n");
    const e2e::RunResult r = run.start(kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Taken 0.05 s after the shot: the rocket must exist and the blast must not yet. The landed
    // dump comes 0.4 s later and expects the reverse. A change in the rocket's speed or the
    // distance to the tree can move the landing across either dump.
    const nlohmann::json flying = run.readJson("flying.json");
    EXPECT_GT(e2e::effectCount(flying, "ShootRocket"), 0);
    EXPECT_EQ(e2e::effectCount(flying, "emptyBullets"), 0);
    EXPECT_TRUE(logHas(flying, "Shot: rocket at Tree28"));
    ASSERT_TRUE(flying["objects"].contains("RocketRound(Clone)")) << "the rocket is on its way";
    EXPECT_TRUE(flying["objects"]["RocketRound(Clone)"]["active"].get<bool>());
    EXPECT_FALSE(flying["objects"].contains("RocketBlast(Clone)"));

    const nlohmann::json landed = run.readJson("landed.json");
    EXPECT_FALSE(landed["objects"].contains("RocketRound(Clone)"));
    ASSERT_TRUE(landed["objects"].contains("RocketBlast(Clone)")) << "it blew up where it landed";
    const auto& blast = landed["objects"]["RocketBlast(Clone)"]["position"];
    const auto& tree = landed["objects"]["Yard/Fence/Tree28"]["position"];
    // Height is left out, as the blast can sit higher up the trunk than the tree's own position.
    // With dx 0.9 and dz 1.2 the distance is 1.5, which is already too far.
    const double dx = blast[0].get<double>() - tree[0].get<double>(),
                 dz = blast[2].get<double>() - tree[2].get<double>();
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 1.5) << "on the tree";
    EXPECT_TRUE(landed["objects"]["Enemies/Level12/LittleSausage"]["active"].get<bool>()) << "the tree took the shot";
    EXPECT_EQ(landed["sound"]["placedEffects"]["Explosion"], 1) << "heard where it went off";
}

namespace {

// The spatial voice of a monster in the dump's sound section.
nlohmann::json voiceOf(const nlohmann::json& dump, const std::string& monster) {
    // The source of a voice is the monster's path with /Voice added, so for
    // Enemies/Level09/Sausage1 it is Enemies/Level09/Sausage1/Voice.
    for (const auto& v : dump["sound"]["spatial"])
        if (v["source"] == monster + "/Voice") return v;
    // Null when the monster has no voice in the dump, which callers tell by is_object().
    return nlohmann::json();
}

double loopGain(const nlohmann::json& dump, const std::string& clip) {
    for (const auto& l : dump["sound"]["loops"])
        if (l["clip"] == clip) return l["gain"].get<double>();
    // -1 stands for a loop that is not in the dump, which keeps it apart from one that plays at
    // gain 0.
    return -1.0;
}

}  // namespace

TEST(Characters, AMonsterIsHeardComingFromItsSideThenTheChaseMusicAndTheHeartbeatWarnOfIt) {
    e2e::GameRun run;
    run.openLevels();
    // Read, changed and written back before the program starts, so the other settings stay as they
    // are.
    nlohmann::json prefs = run.prefs();
    prefs["captions_key"] = "True";
    run.writePrefs(prefs);
    const std::string monster = "Enemies/Level09/Sausage1";
    // Level 9 from the porch: the nearest monster patrols the open front yard.
    run.script(e2e::toPlayScript(8, 0) + "wait 2\naim " + monster + "\nwait 0.05\ndump " + run.path("ahead.json") +
               "\nlook 90 0\nwait 0.05\ndump " + run.path("left.json") + "\naim " + monster +
               "\nkey w down\nwait 1.2\nkey w up\ndump " + run.path("chased.json") + "\n");
    const e2e::RunResult r = run.start(kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const nlohmann::json ahead = run.readJson("ahead.json");
    // Kept as the measure for the chase: its gain is compared with the one after the walk.
    const nlohmann::json far = voiceOf(ahead, monster);
    ASSERT_TRUE(far.is_object()) << ahead["sound"]["spatial"].dump();
    EXPECT_GT(ahead["sound"]["placedEffects"]["MonsterStep"].get<int>(), 0) << "its footsteps";
    EXPECT_GT(far["gain"].get<double>(), 0.0);
    // pan is near 0 for a sound ahead and negative on the left; the absolute value is taken so
    // that a drift to either side counts.
    EXPECT_LT(std::abs(far["pan"].get<double>()), 0.2) << "straight ahead";
    EXPECT_FALSE(far["muffled"].get<bool>()) << "nothing between on the open yard";
    EXPECT_LT(loopGain(ahead, "ChaseMusic"), 0.0) << "no chase yet";
    EXPECT_EQ(e2e::effectCount(ahead, "Heartbeat"), 0);

    const nlohmann::json left = voiceOf(run.readJson("left.json"), monster);
    EXPECT_LT(left["pan"].get<double>(), -0.8) << "turned right, the monster is on the left";

    const nlohmann::json chased = run.readJson("chased.json");
    const nlohmann::json near = voiceOf(chased, monster);
    // A ratio instead of a fixed gain: from 0.2 the voice must rise above 0.3.
    EXPECT_GT(near["gain"].get<double>(), 1.5 * far["gain"].get<double>()) << "louder as it comes";
    EXPECT_GT(loopGain(chased, "ChaseMusic"), 0.3) << chased["sound"]["loops"].dump();
    EXPECT_EQ(chased["sound"]["music"], "GamePlayClip") << "the level music plays on under it";
    EXPECT_GT(e2e::effectCount(chased, "Heartbeat"), 0);
    EXPECT_GT(e2e::logMentions(chased, "Caption: [heavy footsteps, ahead]"), 0);
    EXPECT_GT(e2e::logMentions(chased, "Caption: [your heart pounds]"), 0);
    // The caption is given without its end, so any wording after "chase music" is accepted.
    EXPECT_GT(e2e::logMentions(chased, "Caption: [chase music"), 0);
}

TEST(Characters, AMonsterBeyondTheHouseWallIsHeardMuffled) {
    e2e::GameRun run;
    run.openLevels();
    // Level 4 starts at the back of the house; the first monster walks the yard outside.
    run.script(e2e::toPlayScript(3, 0) + "wait 0.5\ndump " + run.path("start.json") + "\n");
    const e2e::RunResult r = run.start(kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json voice = voiceOf(run.readJson("start.json"), "Enemies/Level04/Sausage1");
    ASSERT_TRUE(voice.is_object());
    EXPECT_LT(voice["distance"].get<double>(), 36.0) << "within hearing";
    // The counterpart of the open yard in the test before, where the same flag must be false.
    EXPECT_TRUE(voice["muffled"].get<bool>());
}
