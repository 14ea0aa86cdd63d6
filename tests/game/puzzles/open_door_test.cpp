// The house's hinged doors: the player opens a free door by walking up to it; a locked one shows
// the find-the-key picture instead, every time, until the level retags it.
#include "game/puzzles/open_door.h"

#include <gtest/gtest.h>

#include "tests/game/puzzles/puzzles_fixture.h"

namespace {

struct Doorway {
    Doorway() {
        eng::Scene& s = *w.engine.scenes().activeScene();
        auto& frame = s.create("LockedDoor");
        frame.setTag("LockedDoor");
        door = &frame.addComponent<OpenDoor>();
        leaf = &s.create("Hinge", &frame);
        door->Door = leaf;
        door->DoorOpenPositions = {0.0f, 90.0f, 0.0f};
        w.ui->FindKeyImage->addComponent<FindKeyHint>();
        w.frames(1);
    }
    float angle() { return 90.0f - degreesFrom(leaf->transform(), {0.0f, 90.0f, 0.0f}); }
    bool hintShown() { return w.ui->FindKeyImage->activeSelf(); }

    PuzzleWorld w;
    OpenDoor* door;
    eng::GameObject* leaf;
};

TEST(Door, ALockedDoorShowsTheKeyPictureEveryTimeAndNeverMoves) {
    Doorway d;
    for (int i = 0; i < 2; ++i) {
        d.door->onTriggerEnter(*d.w.player);
        EXPECT_TRUE(d.hintShown());
        d.w.seconds(3.2);  // the picture goes away by itself
        EXPECT_FALSE(d.hintShown());
        EXPECT_NEAR(d.angle(), 0.0f, 1e-4f);
    }
    EXPECT_EQ(d.w.effectCount("Door"), 0);
}

TEST(Door, UntaggedItOpensOnTheFirstEntryAndStaysOpen) {
    Doorway d;
    d.door->gameObject().setTag("Untagged");  // what the level set-up does from the sixth level on
    d.door->onTriggerEnter(*d.w.player);
    EXPECT_FALSE(d.hintShown());
    EXPECT_EQ(d.w.effectCount("Door"), 1);
    d.w.seconds(0.25);
    EXPECT_GT(d.angle(), 10.0f);
    d.w.seconds(0.3);
    EXPECT_NEAR(d.angle(), 90.0f, 0.01f);
    d.door->onTriggerExit(*d.w.player);
    d.w.seconds(1.0);
    EXPECT_NEAR(d.angle(), 90.0f, 0.01f);
}

TEST(Door, NobodyButThePlayerOpensADoor) {
    Doorway d;
    d.door->gameObject().setTag("Untagged");
    d.door->onTriggerEnter(*d.w.stranger);
    d.w.seconds(0.6);
    EXPECT_NEAR(d.angle(), 0.0f, 1e-4f);
    EXPECT_EQ(d.w.effectCount("Door"), 0);
    d.door->gameObject().setTag("LockedDoor");
    d.door->onTriggerEnter(*d.w.stranger);
    EXPECT_FALSE(d.hintShown());
}

}  // namespace
