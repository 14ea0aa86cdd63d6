/*
 * Writes one small JSON file per case, applies it over settings with a known link, then checks the
 * result, the error text and the links. A missing file is a success that changes nothing, and a
 * key the settings do not know is passed over.
 */
#include "game/core/game_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

struct SettingsCase {
    const char* fileText;  // nullptr: no file
    bool ok;
    const char* rateUrl;  // what the setting holds afterwards
};

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, AppliesWholeOrNotAtAll) {
    const SettingsCase& c = GetParam();
    // The process id keeps test processes running at the same time off each other's file.
    auto path = std::filesystem::temp_directory_path() / ("br-settings-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(path);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // applyFile reads it.
    if (c.fileText) std::ofstream(path) << c.fileText;
    GameSettings s;
    s.rateUsUrl = "https://example.com/before";
    const std::string privacyBefore = s.privacyPolicyUrl;
    std::string error;
    EXPECT_EQ(s.applyFile(path.string(), error), c.ok);
    EXPECT_EQ(error.empty(), c.ok) << error;
    EXPECT_EQ(s.rateUsUrl, c.rateUrl);
    if (!c.ok) {
        // Matters most for the case with a good privacy link beside a numeric rateUsUrl: the good
        // value must not be kept when its neighbour is rejected.
        EXPECT_EQ(s.privacyPolicyUrl, privacyBefore);
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile,
                         ::testing::Values(SettingsCase{nullptr, true, "https://example.com/before"},
                                           SettingsCase{R"({"rateUsUrl":"https://example.com/r"})", true,
                                                        "https://example.com/r"},
                                           SettingsCase{R"({"privacyPolicyUrl":"https://example.com/p","other":1})",
                                                        true, "https://example.com/before"},
                                           SettingsCase{R"({"privacyPolicyUrl":"https://example.com/p","rateUsUrl":7})",
                                                        false, "https://example.com/before"},
                                           SettingsCase{"{broken", false, "https://example.com/before"},
                                           SettingsCase{"[]", false, "https://example.com/before"}));

}  // namespace
