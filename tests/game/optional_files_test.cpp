// The optional files a player may put in the data directory (settings.json, ads_fill.json): what
// stands in their place must never hang the start, fill memory or change a setting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/log.h"
#include "game/core/game_settings.h"
#include "sdk/ad_fill.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// One thing to stand where a settings file is looked for. `plant` creates it at the given path,
// and `reason` is the part of the error or log text by which the tests know it was recognised.
struct Planted {
    const char* name;
    std::function<void(const std::string&)> plant;
    const char* reason;
};

// Opening a FIFO to read blocks until a writer comes, and /dev/zero never ends, so a loader that
// simply opened and read the path would hang or fill memory. The link is expected to be reported
// as the device behind it, so the check has to follow links.
const Planted kPlanted[] = {
    {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
    {"directory", [](const std::string& p) { fs::create_directory(p); }, "is a directory"},
    {"link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     "is a character device"},
    {"far too large",
     [](const std::string& p) {
         // Closed at the end of the lambda, so its 2,097,152 letters and the JSON around them are
         // on disk before the load.
         std::ofstream out(p);
         out << "{\"rateUsUrl\": \"" << std::string(2 * 1024 * 1024, 'x') << "\"}";
     },
     "is too large"},
};

TEST(OptionalFiles, ASettingsFileThatIsNotASmallFileIsReportedAndChangesNothing) {
    for (const auto& c : kPlanted) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("br-optional");
        const std::string path = dir / "settings.json";
        c.plant(path);
        GameSettings s;
        // Set beforehand, so that a refused file which still overwrote or reset the field would
        // show.
        s.rateUsUrl = "https://rate.invalid/before";
        std::string error;
        EXPECT_FALSE(s.applyFile(path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(s.rateUsUrl, "https://rate.invalid/before");
    }
}

TEST(OptionalFiles, AFillFileThatIsNotASmallFileIsLoggedAndTheDefaultsStand) {
    for (const auto& c : kPlanted) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("br-optional");
        const std::string path = dir / "ads_fill.json";
        c.plant(path);
        eng::Log::clear();
        sdk::AdFillSettings settings;
        settings.filePath = path;
        settings.defaultRate = 1.0;
        sdk::AdFill fill(settings);
        fill.loadFile();
        EXPECT_TRUE(eng::Log::contains("Ads: fill settings " + path + " " + c.reason));
        EXPECT_TRUE(fill.decide("any-unit", false).fills) << "the default rate stands";
    }
}

}  // namespace
