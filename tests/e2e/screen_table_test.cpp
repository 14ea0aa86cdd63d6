// Every menu screen and panel at four window shapes (4:3 to 21:9), with adverts filling and
// without: every button of the screen can be pressed, no text lies under an advert, nothing a
// player reads or presses leaves the window's safe area (a phone's notch and corners included) or
// runs into the bottom band, and no button overlaps another button or a text. The game runs headless; its state dump
// gives the rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Rect& o) const {
        const double e = 0.5;  // shared edges are not overlaps
        return x + e < o.x + o.w && o.x + e < x + w && y + e < o.y + o.h && o.y + e < y + h;
    }
    bool inside(const Rect& area) const {
        const double e = 0.5;
        return x >= area.x - e && y >= area.y - e && x + w <= area.x + area.w + e && y + h <= area.y + area.h + e;
    }
};

Rect rectOf(const nlohmann::json& dump, const std::string& path) {
    const auto& r = dump.at("rects").at(path);
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool under(const std::string& path, const std::string& root) { return path == root || path.rfind(root + "/", 0) == 0; }

// One screen state: the dump's file name and the object whose subtree is the screen the player
// uses then (a panel hides what is behind its shade).
struct Screen {
    const char* dump;
    const char* root;
    bool hasButtons;
};

const Screen kScreens[] = {
    {"start.json", "Canvas", false},
    {"main.json", "Canvas", true},
    {"settings.json", "Canvas/SettingPanel", true},
    {"settings_look.json", "Canvas/SettingPanel", true},
    {"settings_picture.json", "Canvas/SettingPanel", true},
    {"settings_controls.json", "Canvas/SettingPanel", true},
    {"settings_captions.json", "Canvas/SettingPanel", true},
    {"info.json", "Canvas/InfoPanel", true},
    {"exit.json", "Canvas/exitPanel", true},
    {"loading.json", "Canvas", false},
    {"mode.json", "Canvas", true},
    {"level.json", "Canvas", true},
};

// The walk through the menus; with adverts filling, the interstitials on the way are closed.
std::string walk(const e2e::GameRun& run, bool adverts) {
    auto dump = [&run](const char* name) { return "wait 0.3\ndump " + run.path(name) + "\n"; };
    const std::string closeAdvert = adverts ? "until active AdvertClose 15\npress Advert.Close\n" : "";
    return "wait 4\n" + dump("start.json") + "until scene MainMenu 20\nwait 0.5\n" + dump("main.json") +
           "press MainMenuHandler.OpenSettingsBtn\n" + dump("settings.json") + "press SettingsPanel.ShowTab 1\n" +
           dump("settings_look.json") + "press SettingsPanel.ShowTab 2\n" + dump("settings_picture.json") +
           "press SettingsPanel.ShowTab 3\n" + dump("settings_controls.json") + "press SettingsPanel.ShowTab 4\n" +
           dump("settings_captions.json") +
           "press MainMenuHandler.CloseSettingsBtn\nwait 0.3\npress MainMenuHandler.OpenInfoBtn\n" + dump("info.json") +
           "press MainMenuHandler.CloseInfoBtn\nwait 0.3\npress MainMenuHandler.ExitButtonClick\n" + closeAdvert +
           dump("exit.json") + "press MainMenuHandler.NoBtn\nwait 0.3\npress MainMenuHandler.PlayBtn\n" + closeAdvert +
           "wait 0.5\n" + dump("loading.json") + "until scene ModSelection 20\nwait 0.5\n" + dump("mode.json") +
           "press ModHandler.SelectMod 1\nuntil scene LevelSelection 10\nwait 0.5\n" + dump("level.json") + "quit\n";
}

struct Shape {
    int width, height;
    bool adverts;
    int left = 0, top = 0, right = 0, bottom = 0;  // safe-area insets, pixels
};

class ScreenTable : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenTable, EveryButtonPressableNothingCoveredOrClippedOrOverlapping) {
    const Shape shape = GetParam();
    e2e::GameRun run;
    const std::string window = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    const std::string insets = std::to_string(shape.left) + "," + std::to_string(shape.top) + "," +
                               std::to_string(shape.right) + "," + std::to_string(shape.bottom);
    auto r = run.script(walk(run, shape.adverts))
                 .start({"--headless", "--fixed-step", "60", "--window", window, "--ad-fill", shape.adverts ? "1" : "0",
                         "--ad-latency", "0.2", "--safe-area", insets});
    const Rect safe{double(shape.left), double(shape.top), double(shape.width - shape.left - shape.right),
                    double(shape.height - shape.top - shape.bottom)};
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::string(screen.dump) + " at " + window + " inset " + insets +
                     (shape.adverts ? " with adverts" : ""));
        const nlohmann::json dump = run.readJson(screen.dump);
        const auto& rects = dump.at("rects");

        // The advert views on screen, each by its own path.
        std::vector<std::pair<std::string, Rect>> adverts;
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            const std::string& path = it.key();
            if (path.rfind("AdvertBanners/", 0) == 0 && path.find('/', 14) == std::string::npos)
                adverts.emplace_back(path, rectOf(dump, path));
        }
        if (shape.adverts)
            EXPECT_FALSE(adverts.empty()) << "no advert shows with every unit filling";
        else
            EXPECT_TRUE(adverts.empty());
        for (const auto& [path, rect] : adverts) EXPECT_TRUE(rect.inside(safe)) << path;

        std::vector<std::pair<std::string, Rect>> buttons, texts;
        for (const auto& b : dump.at("buttons")) {
            const std::string path = b.at("path");
            if (!under(path, screen.root) || !b.at("visible").get<bool>()) continue;
            EXPECT_TRUE(b.at("pressable").get<bool>()) << path << " cannot be pressed";
            buttons.emplace_back(path, rectOf(dump, path));
        }
        EXPECT_EQ(!buttons.empty(), screen.hasButtons);
        for (auto it = dump.at("texts").begin(); it != dump.at("texts").end(); ++it)
            if (under(it.key(), screen.root) && !it.value().get<std::string>().empty())
                texts.emplace_back(it.key(), rectOf(dump, it.key()));

        // The lighter band along the window's foot, behind the banner strip: nothing to read or
        // press runs into it.
        const Rect band = rectOf(dump, "Backdrop/Band");
        for (const auto& [path, rect] : buttons) {
            EXPECT_TRUE(rect.inside(safe)) << path;
            EXPECT_FALSE(rect.overlaps(band)) << path << " runs into the bottom band";
        }
        for (const auto& [path, rect] : texts) {
            EXPECT_TRUE(rect.inside(safe)) << path;
            EXPECT_FALSE(rect.overlaps(band)) << path << " runs into the bottom band";
            for (const auto& [advert, area] : adverts) EXPECT_FALSE(rect.overlaps(area)) << path << " under " << advert;
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].second.overlaps(buttons[j].second))
                    << buttons[i].first << " overlaps " << buttons[j].first;
            for (const auto& [path, rect] : texts) {
                if (!under(path, buttons[i].first)) {
                    EXPECT_FALSE(buttons[i].second.overlaps(rect)) << buttons[i].first << " overlaps " << path;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenTable,
                         ::testing::Values(Shape{1024, 768, false}, Shape{1024, 768, true}, Shape{1280, 720, false},
                                           Shape{1280, 720, true}, Shape{1920, 1080, false}, Shape{1920, 1080, true},
                                           Shape{2400, 1080, false}, Shape{2400, 1080, true},
                                           // A phone with a notch on the left, rounded corners and a
                                           // home bar at the bottom.
                                           Shape{2400, 1080, false, 110, 0, 60, 45},
                                           Shape{2400, 1080, true, 110, 0, 60, 45}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.adverts ? "_adverts" : "_none") + (info.param.left ? "_notch" : "");
                         });

}  // namespace
