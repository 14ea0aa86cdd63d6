// The stored progress and analytics records: a text is loaded whole or reported as damaged, and a
// loaded record written back reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/core/stored_records.h"

namespace {

// Compares field by field, so a field added to the record needs adding here too, or a changed
// value is noticed only if the stored text differs.
bool same(const GameData& a, const GameData& b) {
    return a.LevelCompletedM0 == b.LevelCompletedM0 && a.LevelCompletedM1 == b.LevelCompletedM1 && a.Coins == b.Coins &&
           a.TotalScores == b.TotalScores && a.PlayerName == b.PlayerName && a.SetPlayerName == b.SetPlayerName &&
           a.FirstTime == b.FirstTime;
}

bool same(const GA& a, const GA& b) {
    return a.FirstLoading == b.FirstLoading && a.MainMenu == b.MainMenu && a.LevelSelection == b.LevelSelection &&
           a.CharacterSelection == b.CharacterSelection && a.GarageSelection == b.GarageSelection &&
           a.ModeSelection == b.ModeSelection;
}

// Parses the text into a fresh Record, writes it out, parses that into a second one and compares
// both the fields and the text. Text that does not load ends the trip early, but damage must still
// come with a fault message.
template <class Record>
void roundTrip(const std::string& text) {
    Record record{};
    StoredTextResult r = parseStoredText(text, record);
    fuzz::check(r.outcome != StoredTextOutcome::Damaged || !r.fault.empty(), "damage says why");
    if (r.outcome != StoredTextOutcome::Loaded) return;
    const std::string stored = toStoredText(record);
    Record again{};
    StoredTextResult r2 = parseStoredText(stored, again);
    fuzz::check(r2.outcome == StoredTextOutcome::Loaded, "a stored record reads back", stored);
    fuzz::check(same(record, again), "a stored record reads back unchanged", stored);
    // The text is compared as well as the fields, which also catches a difference in what is
    // written that same() does not look at.
    fuzz::check(toStoredText(again) == stored, "storing is stable", stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Both record types read the same input, whichever of them it was meant for.
    roundTrip<GameData>(text);
    roundTrip<GA>(text);

    GameData record{};
    if (parseStoredText(text, record).outcome == StoredTextOutcome::Loaded) {
        // Taken before the clamp, which changes the record in place. With counters 20 and 3 this
        // is false, so the clamp must return a note; with 14 and 0 it is true and the notes must
        // be empty.
        const bool inRange = record.LevelCompletedM0 >= 0 && record.LevelCompletedM0 <= 14 &&
                             record.LevelCompletedM1 >= 0 && record.LevelCompletedM1 <= 14;
        const auto notes = clampLevelCounters(record);
        fuzz::check(notes.empty() == inRange, "a clamp is reported exactly when a counter was out of range");
        fuzz::check(record.LevelCompletedM0 >= 0 && record.LevelCompletedM0 <= 14 && record.LevelCompletedM1 >= 0 &&
                        record.LevelCompletedM1 <= 14,
                    "counters end in 0..14");
    }
    return 0;
}
