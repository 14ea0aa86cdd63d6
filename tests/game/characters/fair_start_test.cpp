// A player who confirms the objective and then stands still at the spawn point, reading the screen,
// is given a fair start in every level and mode: for the first ten seconds of play no monster
// comes within its sight distance, so none gives chase, let alone catches.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/game/characters/gameplay_fixture.h"

namespace {

constexpr double kStandStillSeconds = 10.0;
constexpr int kLevels = 15;

struct LevelAndMode {
    int index;
    int mode;
};

std::string Name(const testing::TestParamInfo<LevelAndMode>& info) {
    return "Level" + std::to_string(info.param.index + 1) + (info.param.mode == 0 ? "Normal" : "Hard");
}

std::vector<LevelAndMode> AllLevels() {
    std::vector<LevelAndMode> out;
    for (int mode : {0, 1})
        for (int i = 0; i < kLevels; ++i) out.push_back({i, mode});
    return out;
}

class FairStart : public testing::TestWithParam<LevelAndMode> {};

}  // namespace

TEST_P(FairStart, NoMonsterComesInSightOfAPlayerStandingAtTheSpawnForTenSeconds) {
    const LevelAndMode level = GetParam();
    GamePlayWorld w;
    // An opening cutscene holds the level back; the ten seconds count from when play begins.
    w.begin(level.index, level.mode);
    if (HasFatalFailure()) return;
    const glm::vec3 spawn = w.player().transform().position();

    const auto& monsters = GamePlayHandler::instance->current().Sausages;
    std::vector<float> closest(monsters.size(), std::numeric_limits<float>::max());
    const double start = w.engine.time().time;
    while (w.engine.time().time - start < kStandStillSeconds) {
        w.frames(1);
        ASSERT_TRUE(w.player().activeSelf()) << "caught after " << w.engine.time().time - start << " s";
        for (size_t k = 0; k < monsters.size(); ++k)
            if (monsters[k])
                closest[k] = std::min(
                    closest[k], glm::distance(monsters[k]->transform().position(), w.player().transform().position()));
    }
    EXPECT_LT(glm::distance(w.player().transform().position(), spawn), 0.1f) << "the player stood still";
    for (size_t k = 0; k < monsters.size(); ++k) {
        ASSERT_TRUE(monsters[k]);
        const EnemyScript& e = *monsters[k]->getComponent<EnemyScript>();
        EXPECT_GT(closest[k], e.MaxCatchingDis) << monsters[k]->name() << " came within " << closest[k] << " m";
        EXPECT_EQ(e.currentState, EnemyStates::Patrolling) << monsters[k]->name();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndMode, FairStart, testing::ValuesIn(AllLevels()), Name);
