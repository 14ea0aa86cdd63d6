/*
 * Checks which addresses openUrl() passes on and how spawnDetached() starts, reaps and reports
 * children. The address tests replace the launcher with a recording one, so nothing is really
 * opened, and they clear the shared log before reading it. The process tests start real children
 * and watch them through /proc or the exit callback, with a limit of ten seconds so that a lost
 * child fails the test instead of hanging it.
 */
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/platform/detached_process.h"
#include "engine/platform/log.h"

namespace {

// Records what would have been opened, and restores the real opener afterwards.
class RecordingLauncher {
public:
    // setUrlLauncher() returns the launcher it replaces, which is kept for the destructor. The
    // lambda holds `this`, so the recorder must stay in place until the old launcher is back.
    RecordingLauncher() {
        previous_ = eng::setUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return succeed;
        });
    }
    ~RecordingLauncher() { eng::setUrlLauncher(std::move(previous_)); }
    std::vector<std::string> opened;
    bool succeed = true;

private:
    eng::UrlLauncher previous_;
};

TEST(OpenUrl, OpensOnlyWebAddresses) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme may be in any letter case, but a host must follow "//". Spaces, control
    // characters and bytes outside ASCII are refused anywhere in the address.
    const Case cases[] = {
        {"http://example.org/rate", true},
        {"https://example.org/privacy?lang=en#top", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://x y", false},
        {"", false},
        {"mailto:someone@example.org", false},
        {"http:example.org", false},
        {"http://", false},
        {"https:///path-without-host", false},
        {" http://example.org", false},
        {"http://example.org/\nsecond-line", false},
        {"http://example.org/\x7f", false},
        {"http://ex\xC3\xA4mple.org/", false},
        {"-http://example.org", false},
        {"xhttp://example.org", false},
    };
    for (const auto& c : cases) {
        // A new recorder for each case starts with an empty list, so an address opened earlier
        // cannot satisfy this one.
        RecordingLauncher launcher;
        eng::Log::clear();
        EXPECT_EQ(eng::openUrl(c.url), c.opens) << '"' << c.url << '"';
        if (c.opens) {
            EXPECT_EQ(launcher.opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(launcher.opened.empty()) << c.url;
            EXPECT_TRUE(eng::Log::contains("OpenUrl: ignored")) << c.url;
        }
    }
}

TEST(OpenUrl, RefusedAddressesAreLoggedWithoutTheirControlCharacters) {
    RecordingLauncher launcher;
    eng::Log::clear();
    eng::openUrl("javascript:x\nFAKE LOG LINE");
    for (auto& line : eng::Log::lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The newline appears as the four characters \x0A, so the forged text stays on the same log
    // line.
    EXPECT_TRUE(eng::Log::contains("javascript:x\\x0AFAKE LOG LINE"));
}

TEST(OpenUrl, LauncherFailureIsReported) {
    RecordingLauncher launcher;
    // The lambda reads this flag at each call, so it can be changed after the launcher is
    // installed.
    launcher.succeed = false;
    eng::Log::clear();
    EXPECT_FALSE(eng::openUrl("https://example.org/"));
    EXPECT_TRUE(eng::Log::contains("OpenUrl: could not open https://example.org/"));
}

// The process table entry of `pid`, or "" once it is gone (reaped).
std::string processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The line looks like "12 (echo) Z 1". The name may itself contain ")", so the last one is
    // taken, and two characters on stands the state, here "Z". A zombie thus still gives a text;
    // only a reaped child gives none.
    auto close = line.rfind(')');
    return close == std::string::npos ? "" : line.substr(close + 2, 1);
}

TEST(DetachedProcess, ChildIsStartedWithoutAShellAndReaped) {
    const std::string marker = std::filesystem::temp_directory_path() / "br-spawn-marker";
    // A marker left by an earlier run would look like a shell at work.
    std::filesystem::remove(marker);
    std::string error;
    // If a shell saw this argument, `;` would end the command and run `touch`.
    auto pid = eng::spawnDetached({"echo", "; touch " + marker}, error);
    ASSERT_TRUE(pid) << error;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!processState(*pid).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(processState(*pid), "") << "child was not reaped";
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// The reaper reports how the child ended; a quiet child's output goes nowhere near the game's.
TEST(DetachedProcess, ExitCodeIsReportedAndAQuietChildWritesToDevNull) {
    struct Case {
        std::string script;
        bool quiet;
        int code;
    };
    // $$ is the shell's own process id, so the script inspects its own output and error
    // descriptors and exits with 0 only if both lead to /dev/null.
    const std::string stderrIsNull =
        R"sh([ "$(readlink /proc/$$/fd/2)" = /dev/null ] && [ "$(readlink /proc/$$/fd/1)" = /dev/null ])sh";
    for (const Case& c : {Case{"exit 3", false, 3}, Case{stderrIsNull, true, 0}}) {
        std::promise<int> done;
        std::string error;
        ASSERT_TRUE(eng::spawnDetached(
            {"sh", "-c", c.script}, error, [&done](int code) { done.set_value(code); }, c.quiet))
            << error;
        // A promise keeps a value that was set early, so a child that ends before this line is not
        // missed.
        auto result = done.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.script;
        EXPECT_EQ(result.get(), c.code) << c.script;
    }
}

TEST(DetachedProcess, MissingProgramIsAClearError) {
    std::string error;
    EXPECT_FALSE(eng::spawnDetached({"no-such-program-br-test"}, error));
    EXPECT_NE(error.find("cannot start no-such-program-br-test"), std::string::npos) << error;
    // An empty argument list has no program to start and is refused too.
    EXPECT_FALSE(eng::spawnDetached({}, error));
}

}  // namespace
