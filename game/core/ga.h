#pragma once
// Once-per-installation flags of the analytics screen events: each is false until its event has
// been sent once, then true for good. One instance for the process (GA::shared()).
struct GA {
    bool FirstLoading = false;
    bool MainMenu = false;
    bool LevelSelection = false;
    bool CharacterSelection = false;  // no screen of this game sends it
    bool GarageSelection = false;     // no screen of this game sends it
    bool ModeSelection = false;

    static GA shipped() { return GA{}; }
    static GA& shared() {
        static GA record = shipped();
        return record;
    }
};
