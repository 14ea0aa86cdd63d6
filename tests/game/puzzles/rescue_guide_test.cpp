// The rescue guide: which marker points where as papers are found and friends freed in any order,
// and the HUD's count of friends out.
#include "game/puzzles/rescue_guide.h"

#include <gtest/gtest.h>

#include "game/puzzles/lock_system.h"
#include "tests/game/puzzles/puzzles_fixture.h"

namespace {

using Codes = RescueGuide::PerCode;

TEST(RescueGuide, PointsAtTheNextPaperNotFoundOrAtTheVanWhileAPaperIsInHand) {
    constexpr int van = RescueGuide::kVan, nothing = RescueGuide::kNothing;
    const struct {
        Codes found, freed;
        int target;
    } cases[] = {
        {{}, {}, 0},                                    // the pillow first
        {{false, false, true, false, false}, {}, van},  // the fridge's paper in hand
        {{false, false, true, false, false}, {false, false, true, false, false}, 0},
        {{true, false, true, false, false}, {true, false, true, false, false}, 1},  // the next one not found
        {{true, true, true, true, false}, {true, true, true, false, false}, van},   // the cupboard's still to use
        {{true, true, true, true, false}, {true, true, true, true, false}, 4},
        {{true, true, true, true, true}, {true, true, true, true, true}, nothing},  // all out
    };
    for (const auto& c : cases) EXPECT_EQ(RescueGuide::Pick(c.found, c.freed), c.target);
    EXPECT_EQ(RescueGuide::CountLabel(2), "FRIENDS 2/5");
}

// The guide in a level: the lock on the level's van, the count on the HUD.
struct GuidedLevel {
    GuidedLevel() {
        eng::Scene& s = *w.engine.scenes().activeScene();
        lock = &w.gph->SausageVan->addComponent<LockSystem>();
        for (int i = 0; i < 5; ++i) {
            auto& f = s.create("Friends" + std::to_string(i));
            f.setActive(false);
            lock->Friends.push_back(&f);
        }
        auto& plate = s.create("FriendsPlate", &w.object("MainPanel/HUD"));
        plate.setActive(false);
        auto& root = s.create("PaperTargets");
        root.setActive(false);
        guide = &root.addComponent<RescueGuide>();
        guide->FriendsPlate = &plate;
        guide->FriendsText = &plate.addComponent<eng::Text>();
        w.frames(1);
    }
    // Which targets' markers are on.
    std::vector<std::string> pointed() {
        std::vector<std::string> on;
        for (eng::Ref<eng::GameObject> t : {w.gph->PillowPaper, w.gph->DrawlPaper, w.gph->FridgePaper,
                                            w.gph->CupBoardPaper, w.gph->WoodennBoxPaper, w.gph->SausageVan})
            if (w.markerOn(t)) on.push_back(t->name());
        return on;
    }
    std::string count() { return guide->FriendsText->text; }

    PuzzleWorld w;
    LockSystem* lock = nullptr;
    RescueGuide* guide = nullptr;
};

using Names = std::vector<std::string>;

TEST(RescueGuide, HandsOneMarkerFromPaperToVanAndBackAndCountsTheFriendsOut) {
    GuidedLevel g;
    EXPECT_EQ(g.pointed(), Names{}) << "asleep outside the rescue levels";
    g.guide->gameObject().setActive(true);  // the level wakes it when play begins
    g.w.frames(1);
    EXPECT_TRUE(g.guide->FriendsPlate->activeSelf());
    EXPECT_EQ(g.pointed(), Names{"PillowPaper"});
    EXPECT_EQ(g.count(), "FRIENDS 0/5");

    OpenWoodenBOx::WoodenBoxCheck = true;  // searched out of order
    g.w.frames(1);
    EXPECT_EQ(g.pointed(), Names{"SausageVan"});
    g.lock->Fifth = true;
    g.lock->ParticleForFreeFriend(4);
    g.w.frames(1);
    EXPECT_EQ(g.pointed(), Names{"PillowPaper"});
    EXPECT_EQ(g.count(), "FRIENDS 1/5");

    RemovePillow::PillowCheck = openDraw::Drwal1Open = openFidgeDoor::FridgeCheck = true;
    OpenCupBoardDoor::CupBoardDoorOpenCheck = true;
    g.w.frames(1);
    EXPECT_EQ(g.pointed(), Names{"SausageVan"});
    g.lock->First = g.lock->Second = g.lock->Third = g.lock->Forth = true;
    for (int i = 0; i < 4; ++i) g.lock->ParticleForFreeFriend(i);
    g.w.frames(1);
    EXPECT_EQ(g.pointed(), Names{}) << "nothing left to guide to";
    EXPECT_EQ(g.count(), "FRIENDS 5/5");

    g.guide->gameObject().setActive(false);
    EXPECT_FALSE(g.guide->FriendsPlate->activeSelf());
}

}  // namespace
