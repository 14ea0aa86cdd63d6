// The search spots: each offered until it has been opened, in any order; what opening it does to
// the flags, the furniture and the HUD; and the flags starting afresh with every load of the level.
#include "game/puzzles/search_spots.h"

#include <gtest/gtest.h>

#include "engine/anim/legacy_animation.h"
#include "game/puzzles/lock_system.h"
#include "tests/game/puzzles/puzzles_fixture.h"

namespace {

// The order is a contract: spot(), buttonOf(), open() and paperOf() each index an array by this
// value, so a spot must hold the same place in all four. Drawer2 comes last and has no place among
// the five chain flags.
enum Spot { Pillow, Drawer, Fridge, CupBoard, Box, Drawer2 };

// The six spots in one room, each with its button, its moving part and a paper that has a
// reveal clip.
struct House {
    // Tests that never call setChain, such as TheSecondDrawerOpensOncePerLoad, count on the chain
    // flags being clear once this returns.
    explicit House() {
        eng::Scene& s = *w.engine.scenes().activeScene();
        // The paper starts inactive with its animation disabled, so the activeSelf and enabled
        // checks in the opening test can pass only if opening the spot turned them on. The clip
        // lifts it 0.5 units in half a second.
        auto paper = [&](eng::GameObject& parent) {
            auto& p = s.create("PaperCode", &parent);
            auto& anim = p.addComponent<eng::LegacyAnimation>();
            eng::AnimationClip rise("Reveal");
            rise.positionKey("", 0.0f, glm::vec3(0.0f)).positionKey("", 0.5f, {0.0f, 0.5f, 0.0f});
            anim.addClip(rise);
            anim.setEnabled(false);
            p.setActive(false);
            return eng::Ref<eng::GameObject>(&p);
        };
        auto button = [&](const std::string& name) {
            auto& b = s.create(name, &w.object("MainPanel/HUD"));
            b.setActive(false);
            return eng::Ref<eng::Button>(&b.addComponent<eng::Button>());
        };
        auto& bed = s.create("Bed");
        pillow = &bed.addComponent<RemovePillow>();
        auto& pillowObject = s.create("Pillow", &bed);
        auto& lift = pillowObject.addComponent<eng::LegacyAnimation>();
        eng::AnimationClip aside("Lift");
        aside.positionKey("", 0.0f, glm::vec3(0.0f)).positionKey("", 0.5f, {0.5f, 0.2f, 0.0f});
        lift.addClip(aside);
        lift.setEnabled(false);
        pillow->pillow = &pillowObject;
        pillow->pillowPaper = paper(bed);
        pillow->RemovePillowBtn = button("RemovePillowBtn");

        auto& chest = s.create("Drawers");
        drawer = &chest.addComponent<openDraw>();
        drawer->Drawal = &s.create("Drawal", &chest);
        // The slide is measured from here: z is 1.0 at the start and 1.4 when open, a move of 0.4.
        drawer->Drawal->transform().setLocalPosition({0.0f, 0.8f, 1.0f});
        drawer->PaperCode = paper(*drawer->Drawal);
        drawer->OpenDrawBtn = button("OpenDrawBtn");

        auto& fridgeObject = s.create("Fridge");
        fridge = &fridgeObject.addComponent<openFidgeDoor>();
        fridge->FridgeDoor = &s.create("FridgeDoor", &fridgeObject);
        fridge->DoorOpenPositions = {0.0f, 100.0f, 0.0f};
        fridge->PaperCode = paper(fridgeObject);
        fridge->OpenFridgeBtn = button("OpenFridgeBtn");

        auto& cupboardObject = s.create("CupBoard");
        cupboard = &cupboardObject.addComponent<OpenCupBoardDoor>();
        cupboard->CupBoardDoor = &s.create("CupBoardDoor", &cupboardObject);
        cupboard->OpenCupBoardDoorPositions = {0.0f, -100.0f, 0.0f};
        cupboard->PaperCode = paper(cupboardObject);
        cupboard->OpenCupBoardDoorBtn = button("OpenCupBoardDoorBtn");

        auto& crate = s.create("WoodenBox");
        box = &crate.addComponent<OpenWoodenBOx>();
        box->LeftDoor = &s.create("LeftDoor", &crate);
        box->RightDoor = &s.create("RightDoor", &crate);
        box->LeftDoorOpenPositions = {0.0f, 0.0f, 110.0f};
        box->RightDoorOpenPositions = {0.0f, 0.0f, -110.0f};
        box->PaperCode = paper(crate);
        box->OpenWoodenBoxBtn = button("OpenWoodenBoxBtn");

        auto& chest2 = s.create("Drawers2");
        drawer2 = &chest2.addComponent<openDraw2>();
        drawer2->Drawal = &s.create("Drawal", &chest2);
        // A different start from the first drawer's, so the expected 1.486 shows that the slide of
        // 0.4 is added to the start and is not a fixed end point.
        drawer2->Drawal->transform().setLocalPosition({0.0f, 0.8f, 1.086f});
        drawer2->PaperCode = paper(*drawer2->Drawal);
        drawer2->OpenDrawBtn = button("OpenDrawBtn2");
        w.frames(1);
    }
    eng::Component& spot(Spot k) {
        eng::Component* all[] = {pillow, drawer, fridge, cupboard, box, drawer2};
        return *all[k];
    }
    eng::Button& buttonOf(Spot k) {
        eng::Ref<eng::Button> all[] = {pillow->RemovePillowBtn,       drawer->OpenDrawBtn,   fridge->OpenFridgeBtn,
                                       cupboard->OpenCupBoardDoorBtn, box->OpenWoodenBoxBtn, drawer2->OpenDrawBtn};
        return *all[k].get();
    }
    bool offered(Spot k) { return buttonOf(k).gameObject().activeSelf(); }
    void enter(Spot k, eng::GameObject& who) { spot(k).onTriggerEnter(who); }
    void exit(Spot k, eng::GameObject& who) { spot(k).onTriggerExit(who); }
    // Calls the operation by name, whether or not the button is showing, so a test can open a spot
    // without entering it. A fatal assertion here ends only this helper; the test that called it
    // carries on.
    void open(Spot k) {
        const char* ops[] = {"OnPillowRemoveClick", "OnDrawOpenBtn",        "OpenFridgeDoorOnClick",
                             "OnCupBoardOpenBtn",   "OpenWoodenBoxOnClick", "OnDrawOpenBtn"};
        ASSERT_TRUE(spot(k).callOperation(ops[k]));
    }
    eng::GameObject& paperOf(Spot k) {
        eng::Ref<eng::GameObject> all[] = {pillow->pillowPaper, drawer->PaperCode, fridge->PaperCode,
                                           cupboard->PaperCode, box->PaperCode,    drawer2->PaperCode};
        return *all[k].get();
    }

    PuzzleWorld w;
    RemovePillow* pillow;
    openDraw* drawer;
    openFidgeDoor* fridge;
    OpenCupBoardDoor* cupboard;
    OpenWoodenBOx* box;
    openDraw2* drawer2;
};

struct OfferRow {
    Spot spot;
    Flags flags;
    bool offered;
};

class Offered : public ::testing::TestWithParam<OfferRow> {};

TEST_P(Offered, UntilItHasBeenOpenedWhateverTheOthersSay) {
    const OfferRow row = GetParam();
    House h;
    setChain(row.flags);
    // The stranger goes first, while the button is still hidden; after the player has entered, a
    // visible button would say nothing about the stranger.
    h.enter(row.spot, *h.w.stranger);
    EXPECT_FALSE(h.offered(row.spot)) << "only the player is offered a spot";
    h.enter(row.spot, *h.w.player);
    EXPECT_EQ(h.offered(row.spot), row.offered);
    // This step has meaning in the rows that offer the spot: there the button is showing and the
    // stranger's exit must take it away.
    h.exit(row.spot, *h.w.stranger);
    EXPECT_FALSE(h.offered(row.spot)) << "anyone leaving hides the button";
}

// Each spot but the second drawer is refused with its own flag set and offered with other flags
// set or none. The fridge row with four flags leaves out only the fridge's own, and Drawer2 is
// offered even with kAll, as no chain flag belongs to it.
INSTANTIATE_TEST_SUITE_P(
    AnyOrder, Offered,
    ::testing::Values(OfferRow{Pillow, kNone, true}, OfferRow{Pillow, kP, false}, OfferRow{Pillow, kD, true},
                      OfferRow{Drawer, kNone, true}, OfferRow{Drawer, kD, false}, OfferRow{Fridge, kNone, true},
                      OfferRow{Fridge, {true, true, false, true, true}, true}, OfferRow{Fridge, kF, false},
                      OfferRow{CupBoard, kW, true}, OfferRow{CupBoard, kC, false}, OfferRow{Box, kNone, true},
                      OfferRow{Box, {true, true, true, true, false}, true}, OfferRow{Box, kW, false},
                      OfferRow{Drawer2, kNone, true}, OfferRow{Drawer2, kAll, true}));

// The flags after must equal those before plus the spot's own, if it has one: the fridge opened on
// top of the box's flag gives {false, false, true, false, true}.
struct OpenRow {
    Spot spot;
    Flags before, after;
    const char* sound;  // nullptr: silent
};

class Opening : public ::testing::TestWithParam<OpenRow> {};

TEST_P(Opening, SetsItsOwnFlagOnlyRevealsThePaperAndHidesTheButton) {
    const OpenRow row = GetParam();
    House h;
    setChain(row.before);
    h.enter(row.spot, *h.w.player);
    ASSERT_TRUE(h.offered(row.spot));
    h.open(row.spot);
    EXPECT_EQ(chain(), row.after);
    EXPECT_FALSE(h.offered(row.spot));
    eng::GameObject& paper = h.paperOf(row.spot);
    EXPECT_TRUE(paper.activeSelf());
    auto* reveal = paper.getComponent<eng::LegacyAnimation>();
    EXPECT_TRUE(reveal->enabled());
    EXPECT_TRUE(reveal->isPlaying());
    // A std::string may not be built from a null pointer, and this list is built for silent rows
    // too, hence the fallback text; those rows are compared with the empty list.
    const std::vector<std::string> none, one{row.sound ? row.sound : ""};
    EXPECT_EQ(h.w.effects(), row.sound ? one : none);
}

// The rows start from differing flags to show that no fixed order is needed. The second drawer
// leaves kC as it was, and it and the pillow make no sound.
INSTANTIATE_TEST_SUITE_P(AnyOrder, Opening,
                         ::testing::Values(OpenRow{Pillow, kNone, kP, nullptr},
                                           OpenRow{Pillow, kD, {true, true, false, false, false}, nullptr},
                                           OpenRow{Drawer, kNone, kD, "Drawl"},
                                           OpenRow{Fridge, kW, {false, false, true, false, true}, "Door"},
                                           OpenRow{CupBoard, kF, {false, false, true, true, false}, "Door"},
                                           OpenRow{Box, {true, true, true, true, false}, kAll, "Door"},
                                           OpenRow{Drawer2, kC, kC, nullptr}));

// Nobody enters a trigger and no frame runs between the calls, so the movements of all six spots
// start together and share the same clock.
TEST(Opening, TheFurnitureMovesOverHalfASecond) {
    House h;
    h.open(Pillow);
    EXPECT_TRUE(h.pillow->pillow->getComponent<eng::LegacyAnimation>()->isPlaying());
    h.open(Drawer);
    h.open(Fridge);
    h.open(CupBoard);
    h.open(Box);
    h.open(Drawer2);
    h.w.seconds(0.25);
    EXPECT_GT(h.drawer->Drawal->transform().localPosition().z, 1.0f);
    EXPECT_LT(h.drawer->Drawal->transform().localPosition().z, 1.4f);
    // 0.25 + 0.3 = 0.55 seconds, just past the half second, so the parts must have arrived.
    h.w.seconds(0.3);
    EXPECT_NEAR(h.drawer->Drawal->transform().localPosition().z, 1.4f, 1e-4f);
    EXPECT_NEAR(h.drawer2->Drawal->transform().localPosition().z, 1.486f, 1e-4f);
    EXPECT_LT(degreesFrom(h.fridge->FridgeDoor->transform(), h.fridge->DoorOpenPositions), 0.05f);
    EXPECT_LT(degreesFrom(h.cupboard->CupBoardDoor->transform(), h.cupboard->OpenCupBoardDoorPositions), 0.05f);
    EXPECT_LT(degreesFrom(h.box->LeftDoor->transform(), h.box->LeftDoorOpenPositions), 0.05f);
    EXPECT_LT(degreesFrom(h.box->RightDoor->transform(), h.box->RightDoorOpenPositions), 0.05f);
}

TEST(Opening, ThreeSecondsLaterThePaperJoinsTheOthersOnTheHud) {
    House h;
    PuzzleWorld& w = h.w;
    const std::vector<eng::Ref<eng::Image>> pictures{w.ui->PillowPaper, w.ui->DrawlPaper, w.ui->FridgePaper,
                                                     w.ui->CupBoardPaper, w.ui->WoodenBoxPaper};
    // The second drawer shows nothing on the HUD.
    h.open(Drawer2);
    w.seconds(3.5);
    for (const auto& picture : pictures) EXPECT_FALSE(picture->gameObject().activeSelf());

    h.open(Fridge);
    // 2.9 and then 3.1 seconds bracket the delay from both sides.
    w.seconds(2.9);
    EXPECT_FALSE(w.ui->FridgePaper->gameObject().activeSelf());
    w.seconds(0.2);
    EXPECT_TRUE(w.ui->FridgePaper->gameObject().activeSelf());
    // Every paper found stays in hand, whichever is found after it.
    h.open(Box);
    h.open(Pillow);
    h.open(Drawer);
    h.open(CupBoard);
    // The last four spots were opened in the same frame, so their delays run side by side and one
    // wait covers them all.
    w.seconds(3.1);
    for (const auto& picture : pictures)
        EXPECT_TRUE(picture->gameObject().activeSelf()) << picture->gameObject().name();
}

TEST(Opening, APaperWhoseCodeIsTypedBeforeItReachesTheHudNeverShowsThere) {
    House h;
    PuzzleWorld& w = h.w;
    auto& lock = w.gph->SausageVan->addComponent<LockSystem>();
    h.open(CupBoard);
    w.seconds(1.0);
    lock.Forth = true;  // read off the rising paper and typed at once
    // 1.0 + 2.5 = 3.5 seconds since the opening. The lock's flag was set in between, so it has to
    // be looked at when the picture falls due, not when the cupboard opens.
    w.seconds(2.5);
    EXPECT_FALSE(w.ui->CupBoardPaper->gameObject().activeSelf());
}

TEST(Chain, AnOpenedSpotStaysOpenAndIsNotOfferedAgain) {
    House h;
    h.enter(Drawer, *h.w.player);
    h.open(Drawer);
    h.exit(Drawer, *h.w.player);
    h.enter(Drawer, *h.w.player);
    EXPECT_FALSE(h.offered(Drawer));
    h.open(Drawer);  // a second press, however it comes, does nothing
    // One sound for two presses shows that the operation itself refuses a second opening, and does
    // not rely on the button being hidden.
    EXPECT_EQ(h.w.effectCount("Drawl"), 1);
    EXPECT_EQ(chain(), kD);
}

TEST(Chain, TheSecondDrawerOpensOncePerLoad) {
    House h;
    h.enter(Drawer2, *h.w.player);
    h.open(Drawer2);
    EXPECT_TRUE(h.drawer2->Drwal2Open);
    EXPECT_EQ(chain(), kNone);
    // Entering again without leaving is enough: the opening hid the button, and the spot's own
    // Drwal2Open, not the chain, must keep it so.
    h.enter(Drawer2, *h.w.player);
    EXPECT_FALSE(h.offered(Drawer2));
}

TEST(Chain, StartsAfreshWheneverTheLevelLoads) {
    // A whole chain opened in one level left the wooden box's flag set for good, so a later
    // level of the same run could never offer the box; a load of the level clears the chain.
    GameWorld w;
    setChain(kW);
    w.scene("Level", [](eng::Scene& s) { s.create("Furniture").addComponent<SearchChainReset>(); });
    w.load("Level");
    EXPECT_EQ(chain(), kNone);
    // Loading the same scene a second time must clear them too; a reset that ran once per run
    // would pass the first check and fail here.
    setChain({true, true, true, true, true});
    w.load("Level");
    EXPECT_EQ(chain(), kNone);
}

}  // namespace
