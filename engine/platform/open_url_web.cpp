#include <emscripten/emscripten.h>

#include "engine/platform/open_url.h"

namespace eng {

// A new tab, so the game keeps its own; without access back to the game's page. The page may
// refuse (a pop-up blocker), which the browser does not tell a page.
bool launchWithSystemOpener(const std::string& url, UrlFailedLater) {
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace eng
