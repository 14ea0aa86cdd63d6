// The van lock: the keypad, the codes taken in any order from the papers found, the doors, and
// which friend a rescue frees.
#include "game/puzzles/lock_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/game/puzzles/puzzles_fixture.h"

namespace {

// A LockSystem wired by hand to what it refers to, with helpers that work the keypad as a player
// would. Doors, friends, captive and effects are bare objects, so a test can tell from their state
// what the lock did.
struct Van {
    Van() {
        eng::Scene& s = *w.engine.scenes().activeScene();
        auto& van = s.create("SausageVan");
        lock = &van.addComponent<LockSystem>();
        lock->Code = &s.create("Code", &w.object("MainPanel/HUD/PinPanel")).addComponent<eng::Text>();
        auto& button = s.create("OpenVanDoorBtn", &w.object("MainPanel/HUD"));
        // Hidden at first, so that finding it active later means the lock offered it.
        button.setActive(false);
        lock->OpenVanDoorBtn = &button.addComponent<eng::Button>();
        lock->LeftDoor = &s.create("LeftDoor", &van);
        lock->RightDoor = &s.create("RightDoor", &van);
        // The doors turn opposite ways about y. doorsOpen() compares against these same angles, so
        // a change here needs none there.
        lock->LeftDoorOpenPositions = {0.0f, -110.0f, 0.0f};
        lock->RightDoorOpenPositions = {0.0f, 110.0f, 0.0f};
        auto& hotDog = s.create("HotDog", &van);
        auto& spin = hotDog.addComponent<eng::LegacyAnimation>();
        eng::AnimationClip bob("Bob", eng::WrapMode::Loop);
        bob.rotationKey("", 0.0f, glm::vec3(0.0f)).rotationKey("", 1.0f, {0.0f, 360.0f, 0.0f});
        spin.addClip(bob);
        // Switched off, like the object that carries it, so that an animation found playing was
        // started by the lock.
        spin.setEnabled(false);
        hotDog.setActive(false);
        lock->HotDog = &hotDog;
        // The index is the friend's number: 0 belongs to First and 4 to Fifth, the order used by
        // steps() and by the rows of flags.
        for (int i = 0; i < 5; ++i) {
            auto& friendObject = s.create("Friends" + std::to_string(i), &van);
            friendObject.setActive(false);
            lock->Friends.push_back(&friendObject);
        }
        // Neither playing by itself nor active, so an effect seen later was set off by the lock.
        auto particles = [&](const std::string& name) {
            auto& go = s.create(name, &van);
            auto& ps = go.addComponent<eng::ParticleSystem>();
            ps.playOnAwake = false;
            go.setActive(false);
            return &ps;
        };
        lock->ParticleOnFree = particles("ParticleOnFree");
        lock->ParticleRevolver = particles("ParticleRevolver");
        auto& cam = s.create("OnPlayerFreeCam", &van);
        lock->OnPlayerFreeCam = &cam.addComponent<eng::Camera>();
        cam.setActive(false);
        // One frame lets the new components start before a test calls into them.
        w.frames(1);
    }
    void type(const std::string& digits) {
        // Holds for the characters 0 to 9 only; anything else would reach the lock as some other
        // number.
        for (char c : digits) lock->SetCode(c - '0');
    }
    // Types the code and presses OK; true when the code was taken.
    bool enter(const std::string& code) {
        type(code);
        // The door sound is the sign that a code was taken. It is counted before and after,
        // because earlier codes in the same test have sounded too. The display is not cleared
        // first, so digits left in it become part of the entry.
        const int before = w.effectCount("Door");
        lock->OKbtn();
        return w.effectCount("Door") > before;
    }
    // Types the code; when it is taken, frees its friend and waits out the rescue shot.
    bool enterAndFree(const std::string& code) {
        if (!enter(code)) return false;
        // Past the half second after which the captive shows, so there is a friend to free. The
        // 2.6 seconds further down outlast the two-second shot and the closing of the doors, which
        // leaves the lock ready for another code.
        w.seconds(0.6);
        lock->ActiveFriend();
        w.seconds(2.6);
        return true;
    }
    bool vanButton() { return lock->OpenVanDoorBtn->gameObject().activeSelf(); }
    std::string display() { return lock->Code->text; }
    std::vector<bool> steps() { return {lock->First, lock->Second, lock->Third, lock->Forth, lock->Fifth}; }
    bool doorsOpen() {
        // Half a degree of tolerance, as the angles are floats reached by turning.
        return degreesFrom(lock->LeftDoor->transform(), lock->LeftDoorOpenPositions) < 0.5f &&
               degreesFrom(lock->RightDoor->transform(), lock->RightDoorOpenPositions) < 0.5f;
    }
    // Not the opposite of doorsOpen(): while the doors swing, both are false.
    bool doorsClosed() {
        return degreesFrom(lock->LeftDoor->transform(), glm::vec3(0.0f)) < 0.5f &&
               degreesFrom(lock->RightDoor->transform(), glm::vec3(0.0f)) < 0.5f;
    }

    // Members are built before the constructor's body runs, so the world and its active scene
    // exist when Van() fills them. `lock` points to a component that the scene owns and is valid
    // only as long as that scene.
    PuzzleWorld w;
    LockSystem* lock;
};

TEST(VanButton, IsOfferedToThePlayerHoldingAPaperNotUsedYetAndLogsThePapersFound) {
    Van v;
    // The trigger methods are called by hand, with no physics needed to bring the bodies together.
    v.lock->onTriggerEnter(*v.w.player);
    EXPECT_FALSE(v.vanButton());
    EXPECT_EQ(v.w.countLog("False False False False False"), 1);

    // The third of the five flags in the logged line, which is why True is expected in the middle.
    openFidgeDoor::FridgeCheck = true;
    v.lock->onTriggerEnter(*v.w.stranger);
    EXPECT_FALSE(v.vanButton());
    EXPECT_EQ(v.w.countLog("False False True False False"), 0);
    v.lock->onTriggerEnter(*v.w.player);
    EXPECT_TRUE(v.vanButton());
    EXPECT_EQ(v.w.countLog("False False True False False"), 1);
    // Entering and staying ask for the player, but an exit hides the button whoever leaves;
    // onTriggerStay can offer it again.
    v.lock->onTriggerExit(*v.w.stranger);
    EXPECT_FALSE(v.vanButton());

    // Its code used, the fridge's paper offers nothing more.
    ASSERT_TRUE(v.enterAndFree("5093"));
    v.lock->onTriggerEnter(*v.w.player);
    EXPECT_FALSE(v.vanButton());
}

TEST(VanButton, ComesBackAfterARescueForThePlayerWhoStaysAtTheRearWithMorePapers) {
    Van v;
    // Two papers in hand, so that one is still unused once 1738 has spent the wooden box's.
    RemovePillow::PillowCheck = true;
    OpenWoodenBOx::WoodenBoxCheck = true;
    v.lock->onTriggerEnter(*v.w.player);
    ASSERT_TRUE(v.vanButton());
    ASSERT_TRUE(v.enter("1738"));
    EXPECT_FALSE(v.vanButton());
    v.w.seconds(0.6);
    v.lock->onTriggerStay(*v.w.player);
    EXPECT_FALSE(v.vanButton()) << "not while the friend waits in the open van";
    v.lock->ActiveFriend();
    v.w.seconds(1.0);
    v.lock->onTriggerStay(*v.w.player);
    EXPECT_FALSE(v.vanButton()) << "not during the rescue shot";
    // Together with the second before it this makes 2.2 seconds since ActiveFriend(), just past
    // the end of the two-second shot.
    v.w.seconds(1.2);
    v.lock->onTriggerStay(*v.w.stranger);
    EXPECT_FALSE(v.vanButton());
    v.lock->onTriggerStay(*v.w.player);
    EXPECT_TRUE(v.vanButton());
}

TEST(Keypad, OpeningItHidesThePlayersControlsAndClosingShowsThem) {
    Van v;
    v.lock->OpenPinPanel();
    EXPECT_FALSE(v.w.controlsShown());
    v.lock->ClosePinPanel();
    EXPECT_TRUE(v.w.controlsShown());
}

TEST(Keypad, DigitsAppendDeleteShortensAndAnErrorIsClearedByTheNextDigit) {
    Van v;
    v.type("123456");
    EXPECT_EQ(v.display(), "123456");  // no length limit
    v.lock->Del();
    EXPECT_EQ(v.display(), "12345");
    // The error is written into the display itself, so Del shortens it like typed digits, as the
    // next step shows.
    v.lock->OKbtn();
    EXPECT_EQ(v.display(), "CodeError");
    v.lock->Del();
    EXPECT_EQ(v.display(), "CodeErro");
    // OK is pressed again to bring back the whole word, the state that the next digit has to
    // clear.
    v.lock->OKbtn();
    v.lock->SetCode(7);
    EXPECT_EQ(v.display(), "7");
    v.lock->Del();
    v.lock->Del();  // nothing left to delete
    EXPECT_EQ(v.display(), "");
    v.lock->OKbtn();  // an empty display is a wrong code
    EXPECT_EQ(v.display(), "CodeError");
}

struct CodeRow {
    Flags found;                     // the papers in hand
    std::vector<std::string> codes;  // entered in turn, each taken one freeing its friend
    std::vector<bool> taken;         // each accepted?
    std::vector<bool> steps;         // First..Fifth afterwards
};

class Codes : public ::testing::TestWithParam<CodeRow> {};

TEST_P(Codes, AreTakenInAnyOrderOnceEachAndOnlyFromAPaperFound) {
    const CodeRow& row = GetParam();
    Van v;
    setChain(row.found);
    // `codes` and `taken` are read by the same index, so a row has to give both the same length.
    for (size_t i = 0; i < row.codes.size(); ++i) {
        EXPECT_EQ(v.enterAndFree(row.codes[i]), row.taken[i]) << row.codes[i];
        // A refused code leaves the error standing, and the first digit of the next code clears
        // it, so the rows need no deleting in between.
        EXPECT_EQ(v.display(), row.taken[i] ? "" : "CodeError");
    }
    EXPECT_EQ(v.steps(), row.steps);
}

// 7410 sets First, 8264 Second, 5093 Third, 3851 Forth and 1738 Fifth. In the third row 5093 and
// then 7410 therefore end as true, false, true, false, false. The last row tries 7410 with a digit
// too many and with one too few, so the entry has to match as a whole.
INSTANTIATE_TEST_SUITE_P(
    AnyOrder, Codes,
    ::testing::Values(
        CodeRow{kAll,
                {"7410", "8264", "5093", "3851", "1738"},
                {true, true, true, true, true},
                {true, true, true, true, true}},
        CodeRow{kAll,
                {"1738", "3851", "5093", "8264", "7410"},
                {true, true, true, true, true},
                {true, true, true, true, true}},
        CodeRow{kAll, {"5093", "7410"}, {true, true}, {true, false, true, false, false}},
        // A code whose paper has not been found is a wrong one, however it was learnt.
        CodeRow{
            {true, false, false, false, false}, {"8264", "7410"}, {false, true}, {true, false, false, false, false}},
        CodeRow{{}, {"7410"}, {false}, {false, false, false, false, false}},
        // A code already used is a wrong one too: no friend is freed twice.
        CodeRow{kAll, {"3851", "3851"}, {true, false}, {false, false, false, true, false}},
        CodeRow{kAll, {"74100", "741", "0000"}, {false, false, false}, {false, false, false, false, false}}));

TEST(Codes, ASecondCodeIsRefusedWhileAFriendStillWaitsInTheOpenVan) {
    Van v;
    setChain(kAll);
    ASSERT_TRUE(v.enter("8264"));
    v.w.seconds(0.6);
    // Refused but not used up: the same code is taken further down, once the friend is out and the
    // shot is over.
    EXPECT_FALSE(v.enter("7410"));
    EXPECT_EQ(v.display(), "CodeError");
    v.lock->ActiveFriend();
    v.w.seconds(2.6);
    EXPECT_TRUE(v.enter("7410"));
}

TEST(Keypad, ALongEntryIsSetSmallerToStayWholeInsideTheDisplay) {
    Van v;
    auto& layout = v.w.engine.addSubsystem<eng::UiSystem>();
    eng::Scene& s = *v.w.engine.scenes().activeScene();
    auto& display = s.create("Display", &v.w.object("MainPanel/HUD"));
    auto& rect = display.addComponent<eng::RectTransform>();
    rect.place({0.5f, 0.5f}, {560.0f, 120.0f});
    auto& text = display.addComponent<eng::Text>();
    text.style = eng::FontStyle::Bold;
    text.wrap = false;
    // The component holds the full size, 96, and it is the text's own fontSize that shrinks, so
    // the full size is still known when the entry gets shorter.
    display.addComponent<KeypadDisplay>().fontSize = 96.0f;
    // From here on the lock writes to this text, so type(), OKbtn() and display() all work on the
    // display being measured.
    v.lock->Code = &text;
    // Measures at the size the text has at the moment of the call, so it has to be asked again
    // after each frame that may have refitted it.
    const auto width = [&] { return eng::Text::measure(text.text, text.fontSize, text.style).x; };

    layout.layoutNow();
    ASSERT_FLOAT_EQ(rect.size().x, 560.0f);
    v.type("7410");
    v.w.frames(1);
    EXPECT_FLOAT_EQ(text.fontSize, 96.0f);  // a code fits as it is
    // A width of zero would let the comparisons below pass without showing anything.
    ASSERT_GT(width(), 0.0f);
    v.lock->OKbtn();  // "CodeError", the widest thing the lock itself writes
    v.w.frames(1);
    EXPECT_LE(width(), rect.size().x);
    v.type("1234567890123456");
    v.w.frames(1);
    EXPECT_EQ(v.display(), "1234567890123456");
    EXPECT_LT(text.fontSize, 96.0f);
    EXPECT_LE(width(), rect.size().x);
    // One Del for each of the 16 digits empties the display, so that "38" stands there alone.
    for (int i = 0; i < 16; ++i) v.lock->Del();
    v.type("38");
    v.w.frames(1);
    EXPECT_FLOAT_EQ(text.fontSize, 96.0f);  // back to full size once it fits again
    // The same entry in a display made narrower is fitted again.
    const float full = width();
    // Half of what "38" takes up at full size, so the entry cannot fit, whatever the font's
    // measurements are.
    rect.place({0.5f, 0.5f}, {full * 0.5f, 120.0f});
    layout.layoutNow();
    v.w.frames(1);
    EXPECT_LT(text.fontSize, 96.0f);
    EXPECT_LE(width(), rect.size().x);
}

TEST(Keypad, AWrongCodeSoundsAndShakesTheKeypadForASecond) {
    Van v;
    eng::Transform& window = v.w.object("MainPanel/HUD/PinPanel/Frame/Window").transform();
    v.enter("1111");
    EXPECT_EQ(v.w.effectCount("IncorectPassword"), 1);
    // Taken in the middle of the shake; with the second after it, 1.2 seconds have gone by and the
    // window has to be upright again.
    v.w.seconds(0.2);
    EXPECT_GT(degreesFrom(window, glm::vec3(0.0f)), 0.5f);
    v.w.seconds(1.0);
    EXPECT_LT(degreesFrom(window, glm::vec3(0.0f)), 0.05f);
    EXPECT_TRUE(v.doorsClosed());
}

TEST(Doors, ARightCodeOpensThemAndShowsTheCaptiveHalfASecondLater) {
    Van v;
    RemovePillow::PillowCheck = true;
    openFidgeDoor::FridgeCheck = true;
    // The papers are shown by hand, since setting the flags alone does not go through finding
    // them.
    v.w.ui->PillowPaper->gameObject().setActive(true);
    v.w.ui->FridgePaper->gameObject().setActive(true);
    v.lock->OpenPinPanel();
    ASSERT_TRUE(v.enter("7410"));
    EXPECT_TRUE(v.w.controlsShown());
    // The paper used leaves the HUD; the one still to be used stays.
    EXPECT_FALSE(v.w.ui->PillowPaper->gameObject().activeSelf());
    EXPECT_TRUE(v.w.ui->FridgePaper->gameObject().activeSelf());
    // 0.4 seconds lie just before the half second and the 0.15 after them make 0.55, just past it,
    // so both sides of the delay are checked.
    v.w.seconds(0.4);
    EXPECT_FALSE(v.lock->HotDog->activeSelf());
    v.w.seconds(0.15);
    EXPECT_TRUE(v.doorsOpen());
    EXPECT_TRUE(v.lock->HotDog->activeSelf());
    EXPECT_TRUE(v.lock->HotDog->getComponent<eng::LegacyAnimation>()->isPlaying());
    EXPECT_TRUE(v.lock->ParticleRevolver->gameObject().activeSelf());
    EXPECT_EQ(v.w.countLog("Second Check ki valueFalse"), 1);
}

struct FriendRow {
    Flags found;
    Flags taken;        // codes accepted
    Flags freedBefore;  // friends already out
    int freed;          // -1: none
    const char* line;   // the row's own log line, or nullptr
    bool completes;     // the fifth friend out
};

class Rescue : public ::testing::TestWithParam<FriendRow> {};

TEST_P(Rescue, FreesTheFriendWhoseCodeOpenedTheDoorsOnce) {
    const FriendRow& row = GetParam();
    Van v;
    PuzzleWorld& w = v.w;
    bool* steps[] = {&v.lock->First, &v.lock->Second, &v.lock->Third, &v.lock->Forth, &v.lock->Fifth};
    // Pointers let the loop set the lock's five separate flags by index, in the same order as
    // Flags.
    for (int i = 0; i < 5; ++i) {
        *steps[i] = row.taken[i];
        // Puts out the friends who are already free without going through their codes. This starts
        // a rescue shot of its own, and the wait after the loop lets it end before the one under
        // test begins.
        if (row.freedBefore[i]) v.lock->ParticleForFreeFriend(i);
    }
    w.seconds(2.5);
    ASSERT_FALSE(w.completed());
    setChain(row.found);
    // Counted here because the rescues of the set-up may have sounded as well.
    const int magicBefore = w.effectCount("MagicSound");
    // The button and the captive are shown as they would be for a player about to free a friend,
    // so that their being hidden again can be checked.
    w.ui->ConversionBtn->gameObject().setActive(true);
    v.lock->HotDog->setActive(true);

    v.lock->ActiveFriend();
    EXPECT_FALSE(w.ui->ConversionBtn->gameObject().activeSelf());
    // With nobody to free, no shot may start: the player's camera stays on, no sound is added and
    // the friends remain as they were. The checks of the shot do not apply, hence the early
    // return.
    if (row.freed < 0) {
        EXPECT_EQ(w.countLog("Friend azad nhi hua"), 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(v.lock->Friends[i]->activeSelf(), row.freedBefore[i]) << i;
        EXPECT_TRUE(w.gph->PlayerCamera->activeSelf());
        EXPECT_EQ(w.effectCount("MagicSound"), magicBefore);
        return;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v.lock->Friends[i]->activeSelf(), row.freedBefore[i] || i == row.freed) << i;
    EXPECT_TRUE(v.lock->FriendFreed(row.freed));
    // A friend already freed in the set-up would have logged this line once before, so the flag is
    // added to the count as 0 or 1.
    EXPECT_EQ(w.countLog(std::to_string(row.freed) + "Friend active hua"), 1 + row.freedBefore[row.freed]);
    if (row.line) {
        EXPECT_EQ(w.countLog(row.line), 1);
    }
    // The rescue shot.
    EXPECT_FALSE(w.gph->PlayerCamera->activeSelf());
    EXPECT_TRUE(v.lock->OnPlayerFreeCam->gameObject().activeSelf());
    EXPECT_TRUE(v.lock->ParticleOnFree->isPlaying());
    EXPECT_EQ(w.effectCount("MagicSound"), magicBefore + 1);
    EXPECT_FALSE(v.lock->HotDog->activeSelf());
    EXPECT_FALSE(v.lock->ParticleRevolver->gameObject().activeSelf());

    // 1.9 seconds in, the shot still runs; 0.2 later, at 2.1, it is over and the player's camera
    // is back.
    w.seconds(1.9);
    EXPECT_FALSE(w.gph->PlayerCamera->activeSelf());
    EXPECT_FALSE(w.completed());
    w.seconds(0.2);
    EXPECT_TRUE(w.gph->PlayerCamera->activeSelf());
    EXPECT_FALSE(v.lock->OnPlayerFreeCam->gameObject().activeSelf());
    EXPECT_FALSE(v.lock->ParticleOnFree->gameObject().activeSelf());
    EXPECT_EQ(w.completed(), row.completes) << "only the fifth friend out completes the level, as the doors close";
}

constexpr Flags kAllButW{true, true, true, true, false};

// A friend is freed when the paper is found, the code is taken and the friend is not out yet; the
// last three rows each lack one of these. In the sixth row codes 0 to 2 are taken and friends 0
// and 2 are out, so 1 is the one left waiting, even though all five papers are in hand.
INSTANTIATE_TEST_SUITE_P(
    Friends, Rescue,
    ::testing::Values(FriendRow{kP, kP, kNone, 0, "Friend 1 azad hua", false},
                      FriendRow{kD, kD, kNone, 1, "Friend 2 azad hoo gya", false},
                      FriendRow{kF, kF, kNone, 2, nullptr, false}, FriendRow{kC, kC, kNone, 3, nullptr, false},
                      // The wooden box's friend first: one friend out, the level goes on.
                      FriendRow{kW, kW, kNone, 4, nullptr, false},
                      FriendRow{kAll,
                                {true, true, true, false, false},
                                {true, false, true, false, false},
                                1,
                                "Friend 2 azad hoo gya",
                                false},
                      // The last one out, whichever it is, completes the level.
                      FriendRow{kAll, kAll, kAllButW, 4, nullptr, true},
                      FriendRow{kAll, kAll, {false, true, true, true, true}, 0, "Friend 1 azad hua", true},
                      // Nobody waits: a paper without its code, a friend already out.
                      FriendRow{kP, kNone, kNone, -1, nullptr, false}, FriendRow{kP, kP, kP, -1, nullptr, false},
                      FriendRow{kNone, kW, kNone, -1, nullptr, false}));

TEST(Rescue, TheDoorsCloseTwoSecondsAfterTheShotStarts) {
    Van v;
    RemovePillow::PillowCheck = true;
    ASSERT_TRUE(v.enter("7410"));
    v.w.seconds(0.6);
    ASSERT_TRUE(v.doorsOpen());
    v.lock->ActiveFriend();
    // Still open at 1.9 seconds and shut by 2.6, so the doors have about 0.6 seconds to swing back
    // once the two are over.
    v.w.seconds(1.9);
    EXPECT_TRUE(v.doorsOpen());
    v.w.seconds(0.7);
    EXPECT_TRUE(v.doorsClosed());
}

TEST(Captive, ShowsTheRescueButtonWhileThePlayerStandsAtIt) {
    Van v;
    auto& spot = v.lock->HotDog->addComponent<ConversionOfFriend>();
    eng::GameObject& button = v.w.ui->ConversionBtn->gameObject();
    spot.onTriggerStay(*v.w.stranger);
    EXPECT_FALSE(button.activeSelf());
    spot.onTriggerStay(*v.w.player);
    EXPECT_TRUE(button.activeSelf());
    // As with the van's button, the exit hides it whoever leaves, while staying offers it to the
    // player alone.
    spot.onTriggerExit(*v.w.stranger);
    EXPECT_FALSE(button.activeSelf());
}

}  // namespace
