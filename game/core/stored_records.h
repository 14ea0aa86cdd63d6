#pragma once
// The stored form of the progress and analytics records: one-line JSON objects whose members are
// the field names in field order. Reading is strict about types so that a damaged text is
// reported instead of half-applied.
#include <string>
#include <vector>

#include "game/core/ga.h"
#include "game/core/game_data.h"

enum class StoredTextOutcome {
    Loaded,    // the record was read; members the text lacks are left at their zero values
    NotFound,  // empty text or the JSON literal null: nothing is stored yet
    Damaged,   // not JSON, not an object, or a known member of the wrong type
};

struct StoredTextResult {
    StoredTextOutcome outcome = StoredTextOutcome::NotFound;
    std::string fault;  // what was wrong, for the log, when Damaged
};

std::string toStoredText(const GameData& record);
std::string toStoredText(const GA& record);

// Parse into `out`, which should be a fresh record; `out` is only meaningful when Loaded.
StoredTextResult parseStoredText(const std::string& text, GameData& out);
StoredTextResult parseStoredText(const std::string& text, GA& out);

// The level counters index a table of fifteen levels: a stored value outside 0..14 is pulled back
// into range. Returns one line per counter changed ("LevelCompletedM0 was -1, outside 0..14; now 0").
std::vector<std::string> clampLevelCounters(GameData& record);
