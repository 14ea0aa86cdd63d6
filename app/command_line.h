#pragma once
// The command line of the program (see README "Command line").
#include <array>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int fixedStepHz = 0;     // 0: real time
    std::string dataDir;     // empty: the default data directory
    std::string scriptPath;  // "-" reads standard input
    double runForSeconds = -1.0;
    std::string adsConfigUrl;
    std::optional<unsigned> seed;
    std::optional<double> adFill;
    std::optional<double> adLatency;
    int windowWidth = 1280, windowHeight = 720;
    bool windowSizeGiven = false;
    // The safe area's insets, left, top, right, bottom in pixels (a phone's notch and corners).
    std::optional<std::array<float, 4>> safeArea;
    bool fullscreen = false;
    bool vsync = true;
    bool checkInvariants = false;  // the frame checks (app/frame_checks.h) after every frame
    // Given (even as ""), they replace the settings file's addresses; "" clears one.
    std::optional<std::string> rateUrl, privacyUrl;
    bool showVersion = false, showHelp = false;
    // --map LEVEL[,MODE] FILE: draw the level's plan to FILE instead of running the game.
    std::optional<std::string> mapTarget;
    std::string mapFile;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a one-line message naming the fault
};

ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usageText();

}  // namespace app
