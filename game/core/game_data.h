#pragma once
// The player's progress record. One instance lives for the whole process (GameData::shared());
// components hold a pointer to it and never copy it, so a change through one is seen by all.
#include <cstdint>
#include <optional>
#include <string>

struct GameData {
    int32_t LevelCompletedM0 = 0;  // index of the highest unlocked level in normal mode, 0..14
    int32_t LevelCompletedM1 = 0;  // the same for hard mode
    int32_t Coins = 0;
    int32_t TotalScores = 0;
    std::optional<std::string> PlayerName;  // absent is stored as JSON null
    bool SetPlayerName = false;
    bool FirstTime = false;

    // What a fresh installation starts with: FirstTime set so the first-launch reset runs.
    static GameData shipped() {
        GameData g;
        g.FirstTime = true;
        return g;
    }
    // The process-wide record, holding the shipped values until the stored ones are loaded.
    static GameData& shared() {
        static GameData record = shipped();
        return record;
    }
};
