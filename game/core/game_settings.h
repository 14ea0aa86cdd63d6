#pragma once
// Settings of the game that are not scene content: the two addresses the main menu opens. The app fills them from the
// command line (--rate-url,
// --privacy-url) over the settings file "settings.json" in the data directory.
#include <string>

struct GameSettings {
    // No address ships with the game: the player's settings file or the command line gives them,
    // and a link without one shows "Link not available".
    std::string rateUsUrl;
    std::string privacyPolicyUrl;

    // The settings the running game reads.
    static GameSettings& current();

    // Applies the members of a settings file: {"rateUsUrl": "...", "privacyPolicyUrl": "..."}.
    // A missing file changes nothing and is no fault. A damaged file, or a member of the wrong
    // type, changes nothing, returns false and says why in `error`.
    // Anything but a small regular file (a FIFO, a device, a directory, more than 64 KiB) counts
    // as damaged.
    bool applyFile(const std::string& path, std::string& error);
    // The same for the file's text; `origin` names it in `error`.
    bool applyText(const std::string& text, const std::string& origin, std::string& error);
};
