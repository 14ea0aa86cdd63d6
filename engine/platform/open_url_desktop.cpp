/*
 * Opens an address by running xdg-open as a separate process.
 */
#include "engine/platform/detached_process.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"

namespace eng {

bool launchWithSystemOpener(const std::string& url, UrlFailedLater onFailedLater) {
    std::string error;
    ExitReport report;
    // Without a callback the report stays empty. Otherwise only a non-zero exit code counts as the
    // later failure.
    if (onFailedLater)
        report = [onFailedLater = std::move(onFailedLater)](int code) {
            if (code != 0) onFailedLater();
        };
    if (!spawnDetached({"xdg-open", url}, error, std::move(report), true)) {
        log("OpenUrl: " + error);
        return false;
    }
    return true;
}

}  // namespace eng
