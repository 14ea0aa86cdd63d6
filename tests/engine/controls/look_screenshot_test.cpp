// A screenshot taken right after `look` or `aim` shows the view turned, not the frame before the
// turn: the commands turn the player at once and the capture draws the state the script reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/controls/first_person_controller.h"
#include "engine/controls/player_controls.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/png_file.h"
#include "tests/support/scene_driver.h"
#include "tests/support/x_display.h"

namespace eng::test {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class LookScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        win = glTestWindow(160, 120, why);
        if (!win) GTEST_SKIP() << why;
        e = std::make_unique<Engine>();
        e->setHeadless(false);
        e->addSubsystem<Renderer>(*win, RendererOptions{256});
        installPlayerControls(*e);
        e->scenes().registerScene("Test", [](SceneRecipe& r) {
            r.step("build", [](Scene& s) {
                GameObject& body = s.create("Player");
                GameObject& eye = s.create("PlayerCamera", &body);
                Camera& cam = eye.addComponent<Camera>();
                cam.clearMode = Camera::ClearMode::SolidColor;
                cam.clearColor = {0, 0, 0, 1};
                body.addComponent<FirstPersonController>().cameraObject = &eye;
                // Red to the right of the starting view (-Z), green behind it.
                box(s, "RedBox", {5, 0, 0}, {1, 0, 0, 1});
                box(s, "GreenBox", {0, 0, 5}, {0, 1, 0, 1});
            });
        });
        e->scenes().loadSceneNow("Test");
        drive = std::make_unique<testsupport::SceneDriver>(*e);
        drive->setHeadless(false);  // a window is behind it, as the program has when not headless
        drive->frames(2);
    }
    void TearDown() override {
        drive.reset();
        e.reset();
        win.reset();
    }
    static void box(Scene& s, const char* name, glm::vec3 at, glm::vec4 colour) {
        GameObject& go = s.create(name);
        go.transform().setPosition(at);
        go.addComponent<MeshRenderer>(MeshBuilder::box({1.5f, 1.5f, 1.5f}), Material::color(colour));
    }
    // The centre pixel of a screenshot taken through the script command.
    Rgb centreOfScreenshot() {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("look_shot_" + std::to_string(getpid()) + ".png")).string();
        const CommandResult r = drive->run(std::vector<std::string>{"screenshot", path});
        EXPECT_TRUE(r.ok) << r.error;
        const testsupport::Png shot = testsupport::readPng(path);
        std::remove(path.c_str());
        if (shot.empty()) {
            ADD_FAILURE() << "no PNG at " << path;
            return {};
        }
        const auto p = shot.pixel(shot.width / 2, shot.height / 2);
        return Rgb{p[0], p[1], p[2]};
    }
    std::unique_ptr<Window> win;
    std::unique_ptr<Engine> e;
    std::unique_ptr<testsupport::SceneDriver> drive;
};

TEST_F(LookScreenshot, TheShotAfterATurnShowsWhatTheTurnFaces) {
    const Rgb ahead = centreOfScreenshot();
    EXPECT_LT(ahead.r + ahead.g, 20) << "nothing straight ahead at first";

    struct Step {
        const char* line;
        Rgb want;  // which of red and green light the centre
    };
    // Each turn starts where the last one ended: right from -Z faces +X and the red box, aim faces
    // +Z and the green one, and right again faces -X, where there is nothing.
    const Step steps[] = {{"look 90 0", {255, 0, 0}}, {"aim GreenBox", {0, 255, 0}}, {"look 90 0", {0, 0, 0}}};
    for (const Step& step : steps) {
        // Read before the turn, so the check below covers both the turn and the shot.
        const long long frames = e->time().frameCount;
        ASSERT_TRUE(drive->run(step.line).ok) << step.line;
        const Rgb c = centreOfScreenshot();
        EXPECT_EQ(e->time().frameCount, frames) << "a screenshot after " << step.line << " advances no time";
        // Both sides are reduced to lit or unlit at 50, so shading may change the exact colour
        // without failing the test.
        EXPECT_EQ(c.r > 50, step.want.r > 50) << step.line << ": red " << c.r;
        EXPECT_EQ(c.g > 50, step.want.g > 50) << step.line << ": green " << c.g;
    }
}

}  // namespace
}  // namespace eng::test
