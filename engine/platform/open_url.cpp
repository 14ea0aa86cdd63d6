/*
 * Checks an address, then hands it to the replaceable launcher or, when none is set, to the
 * system's opener, and logs the outcome.
 */
#include "engine/platform/open_url.h"

#include <mutex>

#include "engine/platform/log.h"
#include "engine/platform/web_url.h"

namespace eng {
namespace {

struct LauncherSlot {
    std::mutex mutex;
    UrlLauncher launcher;
};

LauncherSlot& slot() {
    static LauncherSlot s;
    return s;
}

}  // namespace

UrlLauncher setUrlLauncher(UrlLauncher launcher) {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    UrlLauncher previous = std::move(s.launcher);
    s.launcher = std::move(launcher);
    return previous;
}

bool openUrl(const std::string& url, UrlFailedLater onFailedLater) {
    std::string why;
    if (!isWebUrl(url, why)) {
        log("OpenUrl: ignored \"" + printableForLog(url) + "\": " + why);
        return false;
    }
    // Copied under the lock but called after its release, so a slow launcher holds up nobody and
    // one that calls setUrlLauncher() does not deadlock.
    UrlLauncher launcher;
    {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        launcher = s.launcher;
    }
    bool started = launcher ? launcher(url) : launchWithSystemOpener(url, std::move(onFailedLater));
    if (started)
        log("OpenUrl: opening " + url);
    else
        log("OpenUrl: could not open " + url);
    return started;
}

}  // namespace eng
