/*
 * Fixes the text form of the stored progress and analytics records, and how damaged or missing
 * text is told from usable text. toStoredText is compared with literal strings, so member order
 * and spacing count; parseStoredText fills the record it is given and returns an outcome, with a
 * fault message when the text is damaged. No game world or preference store is involved.
 */
#include "game/core/stored_records.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredRecords, ProgressRecordRoundTripsToTheExactStoredText) {
    const std::string stored =
        R"({"LevelCompletedM0":3,"LevelCompletedM1":0,"Coins":750,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
    GameData g;
    ASSERT_EQ(parseStoredText(stored, g).outcome, StoredTextOutcome::Loaded);
    EXPECT_EQ(g.LevelCompletedM0, 3);
    EXPECT_EQ(g.Coins, 750);
    // An empty name and an absent one are different states, so presence is checked before the
    // value.
    ASSERT_TRUE(g.PlayerName.has_value());
    EXPECT_EQ(*g.PlayerName, "");
    EXPECT_EQ(toStoredText(g), stored);
}

TEST(StoredRecords, AbsentPlayerNameIsWrittenAsNullAndReadBackAsAbsent) {
    // The shipped record has FirstTime set, while a record parsed from text without that member
    // reads false.
    GameData g = GameData::shipped();
    g.LevelCompletedM1 = 14;
    // A negative balance is written as it stands, not clamped to zero.
    g.Coins = -5;
    std::string text = toStoredText(g);
    EXPECT_EQ(
        text,
        R"({"LevelCompletedM0":0,"LevelCompletedM1":14,"Coins":-5,"TotalScores":0,"PlayerName":null,"SetPlayerName":false,"FirstTime":true})");
    GameData back;
    // Filled in beforehand, so the null in the text has to clear the name and not merely leave it
    // alone.
    back.PlayerName = "someone";
    ASSERT_EQ(parseStoredText(text, back).outcome, StoredTextOutcome::Loaded);
    EXPECT_FALSE(back.PlayerName.has_value());
    EXPECT_EQ(back.LevelCompletedM1, 14);
    EXPECT_TRUE(back.FirstTime);
}

TEST(StoredRecords, AnalyticsFlagsKeepTheirMemberOrder) {
    GA flags;
    // The first and last members are set, so a reversed order would change the text.
    flags.FirstLoading = true;
    flags.ModeSelection = true;
    const std::string text = toStoredText(flags);
    EXPECT_EQ(
        text,
        R"({"FirstLoading":true,"MainMenu":false,"LevelSelection":false,"CharacterSelection":false,"GarageSelection":false,"ModeSelection":true})");
    GA back;
    ASSERT_EQ(parseStoredText(text, back).outcome, StoredTextOutcome::Loaded);
    // Comparing the texts checks all six flags at once.
    EXPECT_EQ(toStoredText(back), text);
}

TEST(StoredRecords, MissingMembersStayZeroAndExtraMembersAreIgnored) {
    GameData g;
    // The members are out of order and an unknown one holds nested values; neither may disturb the
    // known ones.
    auto r = parseStoredText(R"({"Coins":40,"OldBuildField":{"x":[1,2]},"LevelCompletedM0":2})", g);
    ASSERT_EQ(r.outcome, StoredTextOutcome::Loaded);
    EXPECT_EQ(g.Coins, 40);
    EXPECT_EQ(g.LevelCompletedM0, 2);
    EXPECT_FALSE(g.FirstTime);  // so the first-launch reset does not run
    EXPECT_FALSE(g.PlayerName.has_value());
}

struct TextCase {
    const char* text;
    StoredTextOutcome outcome;
};

class StoredProgressText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredProgressText, IsClassified) {
    GameData g;
    auto r = parseStoredText(GetParam().text, g);
    EXPECT_EQ(r.outcome, GetParam().outcome) << GetParam().text;
    // The outcome alone would not tell what is wrong, so damaged text must also come with a fault
    // message.
    if (r.outcome == StoredTextOutcome::Damaged) {
        EXPECT_FALSE(r.fault.empty());
    }
}

// The cases sit on the borders. 3.0 is a whole number and loads, 1.5 does not; 4294967296 is 2 to
// the power 32, too large for a 32-bit integer. Numbers in quotes and 1 for a flag are not
// converted. A null is damage for a counter, though it is valid for the player name, and a null in
// place of the whole record means nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredProgressText,
    ::testing::Values(TextCase{"", StoredTextOutcome::NotFound}, TextCase{"  \n", StoredTextOutcome::NotFound},
                      TextCase{"null", StoredTextOutcome::NotFound}, TextCase{"{}", StoredTextOutcome::Loaded},
                      TextCase{R"({"Coins":3.0})", StoredTextOutcome::Loaded},
                      TextCase{R"({"Coins":75)", StoredTextOutcome::Damaged},
                      TextCase{"garbage", StoredTextOutcome::Damaged}, TextCase{"[1,2]", StoredTextOutcome::Damaged},
                      TextCase{R"("text")", StoredTextOutcome::Damaged},
                      TextCase{R"({"Coins":"750"})", StoredTextOutcome::Damaged},
                      TextCase{R"({"Coins":1.5})", StoredTextOutcome::Damaged},
                      TextCase{R"({"Coins":4294967296})", StoredTextOutcome::Damaged},
                      TextCase{R"({"LevelCompletedM0":null})", StoredTextOutcome::Damaged},
                      TextCase{R"({"FirstTime":1})", StoredTextOutcome::Damaged},
                      TextCase{R"({"PlayerName":5})", StoredTextOutcome::Damaged}));

TEST(StoredRecords, DamagedAnalyticsTextIsReported) {
    GA flags;
    EXPECT_EQ(parseStoredText(R"({"MainMenu":"yes"})", flags).outcome, StoredTextOutcome::Damaged);
    EXPECT_EQ(parseStoredText("{", flags).outcome, StoredTextOutcome::Damaged);
    EXPECT_EQ(parseStoredText("", flags).outcome, StoredTextOutcome::NotFound);
}

}  // namespace
