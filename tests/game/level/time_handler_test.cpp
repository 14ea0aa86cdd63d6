// The level clock: how the time left reads, and the countdown's end.
#include <gtest/gtest.h>

#include "tests/game/level/level_fixture.h"

namespace {

TEST(TimeHandler, TheDisplayReadsWholeMinutesAndTheSecondsWithinTheMinute) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{125.0f, "02:05"}, {65.2f, "01:05"}, {119.7f, "01:59"}, {9.0f, "00:09"},  {59.999f, "00:59"},
                 {60.0f, "01:00"},  {0.4f, "00:00"},  {0.0f, "00:00"},   {-3.0f, "00:00"}, {6000.0f, "100:00"}};
    for (const auto& c : cases) EXPECT_EQ(TimeHandler::Format(c.seconds), c.shown) << c.seconds;
}

TEST(TimeHandler, AContinueGivesAThirdOfTheLevelsTimeAndAtLeastThirtySeconds) {
    EXPECT_FLOAT_EQ(TimeHandler::ContinueAllowance(600.0f), 200.0f);
    EXPECT_FLOAT_EQ(TimeHandler::ContinueAllowance(60.0f), 30.0f);
}

TEST(TimeHandler, AFrameLongerThanWhatIsLeftEndsAtZeroAndOffersTheContinueOnce) {
    LevelWorld w;
    w.play(0);
    w.confirm();
    EXPECT_NEAR(w.timer().timeLeft, 180.0f - 0.3f, 0.2f);
    w.timer().timeLeft = 0.05f;
    w.drive.setStep(0.5f);
    w.drive.frames(1);
    EXPECT_FLOAT_EQ(w.timer().timeLeft, 0.0f);
    EXPECT_EQ(w.ui().TimeText->text, "00:00");
    EXPECT_TRUE(w.active("Panels/WatchVideoPanel"));
    // Further frames change nothing: no second offer, no fail, the display stays.
    w.drive.frames(20);
    EXPECT_EQ(w.timer().live, 1);
    EXPECT_EQ(w.ui().TimeText->text, "00:00");
    EXPECT_FALSE(w.active("Panels/LevelFailed"));
}

// The clock's text is made once a second: it must still change on the very frame the second shown
// changes, and put back what it shows if something else wrote over it.
TEST(TimeHandler, TheClockChangesOnTheFrameTheSecondShownChanges) {
    LevelWorld w;
    w.play(0);
    w.confirm();
    w.timer().timeLeft = 10.0f + 1.5f / 60.0f;
    w.drive.frames(1);  // 10.008 s left
    EXPECT_EQ(w.ui().TimeText->text, "00:10");
    w.drive.frames(1);  // 9.99 s left
    EXPECT_EQ(w.ui().TimeText->text, "00:09");
    w.ui().TimeText->setText("--:--");
    w.drive.frames(1);
    EXPECT_EQ(w.ui().TimeText->text, "00:09");
    // A continue that lands on the second already shown still reads right.
    w.timer().Continue(9.5f);
    EXPECT_EQ(w.ui().TimeText->text, "00:09");
    w.timer().Continue(70.0f);
    EXPECT_EQ(w.ui().TimeText->text, "01:10");
    w.drive.frames(1);
    EXPECT_EQ(w.ui().TimeText->text, "01:09");
}

}  // namespace
