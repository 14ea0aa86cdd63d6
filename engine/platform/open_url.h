#pragma once
// Opening a web address in the player's browser (the rate-us and privacy-policy links).
// Only http and https addresses are opened (see web_url.h); anything else is logged and ignored.
// The address reaches the desktop's opener as one argument, never through a shell.
#include <functional>
#include <string>

namespace eng {

// Starts the browser on an address already checked to be a web address; true when it started.
using UrlLauncher = std::function<bool(const std::string& url)>;

// Told, on some other thread, that the opener started but then failed (no browser, say).
using UrlFailedLater = std::function<void()>;

// True when the address was accepted and the launcher started. The desktop's opener runs with
// its messages silenced; if it then fails, `onFailedLater` is called (from its reaper thread).
bool openUrl(const std::string& url, UrlFailedLater onFailedLater = {});

// Replaces the launcher (tests record addresses instead of opening a browser); an empty function
// restores the system's opener. Returns the previous launcher.
UrlLauncher setUrlLauncher(UrlLauncher launcher);

// This target's opener: on the desktop `xdg-open URL`, detached, its output silenced; in the
// browser a new tab (which cannot fail later).
bool launchWithSystemOpener(const std::string& url, UrlFailedLater onFailedLater = {});

}  // namespace eng
