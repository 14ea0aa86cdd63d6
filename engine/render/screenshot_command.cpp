#include "engine/render/screenshot_command.h"

#define STB_IMAGE_WRITE_STATIC  // private copy: other modules may carry their own
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/automation.h"
#include "engine/scene/engine.h"

namespace eng {

bool writePng(const CpuImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * size_t(image.height) * size_t(image.channels)) {
        error = "no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                        image.width * image.channels)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void registerScreenshotCommand(Automation& automation) {
    automation.registerCommand("screenshot", [](const std::vector<std::string>& args, AutomationHost& host) {
        if (args.size() != 1 || args[0].empty()) return CommandResult::failure("usage: screenshot FILE");
        Renderer* renderer = Engine::current() ? Engine::current()->subsystem<Renderer>() : nullptr;
        if (host.headless() || !renderer) return CommandResult::failure("screenshot needs a window");
        if (!renderer->failure().empty())
            return CommandResult::failure("screenshot: the renderer is not drawing: " + renderer->failure());
        // The capture draws the scene again now, without advancing time, so the picture is the
        // state the script has reached (a look or aim a moment ago turns the view at once). Right
        // after start-up a whole frame runs first, so that everything has been laid out once.
        if (!renderer->hasFrame()) host.runFrames(1);
        CpuImage frame;
        if (!renderer->capture(frame)) return CommandResult::failure("screenshot: no frame has been drawn");
        std::string error;
        if (!writePng(frame, args[0], error)) return CommandResult::failure("screenshot: " + error);
        log("Screenshot: " + args[0]);
        return CommandResult::success();
    });
}

}  // namespace eng
