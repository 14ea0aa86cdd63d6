/*
 * Turns the program's arguments into an Options value, or into one error message at the first
 * argument that is wrong. parseCommandLine walks argv once and looks words up in two tables of
 * lambdas: flags that take no value, and options whose handler checks a value and stores it;
 * --map, which takes two words, is handled apart. Handlers write straight into the result, so when
 * error is set the options hold only what was read up to then. An option given twice keeps its
 * last value.
 */
#include "app/command_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/platform/web_url.h"

namespace app {
namespace {

// The whole word must be a number: for "1.5s" stod stops after 3 of 4 characters, so `used`
// differs from the size and the word is refused. stod throws on text without a number and on
// overflow such as 1e999, while it accepts "inf" and "nan", which isfinite then turns away. `out`
// may have been written even when the result is false.
bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

// from_chars takes no leading space or plus sign, and reports overflow through `ec`. The pointer
// test refuses trailing text, as in "12a"; an empty word fails as well. On a failed conversion
// `out` is left unset, so callers must test the result before reading it.
bool parseInt(const std::string& s, long long& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The message quotes what was typed; a line break or a control character in it must not break the
// one-line contract or reach the terminal raw.
std::string oneLine(const std::string& message) { return eng::printableForLog(message, 1000); }

// What was typed, as a message quotes it: printable, and cut short, so that the reason after it
// stays in sight however long the word was.
std::string typed(const std::string& word) { return eng::printableForLog(word, 80); }

}  // namespace

// Nothing derives this text from the tables in parseCommandLine, so an option or a range changed
// there has to be changed here too.
std::string usageText() {
    return "Usage: banger-rescue [options]\n"
           "  --headless              no window, no GL; silent audio; UI layout and hit testing still run\n"
           "  --fixed-step HZ         advance game time by exactly 1/HZ per frame (deterministic)\n"
           "  --data-dir DIR          where the preference store, log and analytics queue live\n"
           "  --script FILE           run an automation script ('-' reads standard input)\n"
           "  --run-for SECONDS       stop after this many seconds of frame time (clean quit)\n"
           "  --ads-config-url URL    address of the remote advert configuration document\n"
           "  --seed N                seed of every random draw (advert fill and latency, shakes, particles)\n"
           "  --ad-fill RATE          fill rate 0..1 for every advert unit\n"
           "  --ad-latency SECONDS    load latency for every advert unit\n"
           "  --rate-url URL          address the rate-us button opens\n"
           "  --privacy-url URL       address the privacy-policy button opens\n"
           "  --window WxH            window size (default 1280x720)\n"
           "  --safe-area L,T,R,B     pixels at each window edge that a notch or rounded corner covers\n"
           "  --fullscreen            full-screen window\n"
           "  --no-vsync              do not wait for the display's refresh\n"
           "  --check-invariants      check the game's invariants after every frame; a fault is logged\n"
           "                          (\"invariant broken: ...\") and makes a script run exit with code 3\n"
           "  --map LEVEL[,MODE] FILE draw a top-down plan of a level (1..15; normal or hard) to a PNG and quit\n"
           "  --version, --help\n";
}

ParseResult parseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    using Handler = std::function<std::string(const std::string&)>;  // returns an error or ""
    // The handlers hold a reference to `o`, so the table must not outlive this call. Each one
    // returns an empty string for success, which is how the loop below tells a stored value from a
    // refused one.
    std::map<std::string, Handler> withValue = {
        {"--fixed-step",
         [&](const std::string& v) {
             long long hz;
             // The order matters: `hz` has no value until parseInt succeeds, and the range is
             // tested in long long so that the cast to int cannot cut a large number down to a
             // valid one.
             if (!parseInt(v, hz) || hz < 1 || hz > 10000)
                 return std::string("--fixed-step needs a whole number of frames per second from 1 to 10000, not '") +
                        typed(v) + "'";
             o.fixedStepHz = static_cast<int>(hz);
             return std::string();
         }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return v.empty() ? std::string("--data-dir needs a directory") : std::string();
         }},
        {"--script",
         [&](const std::string& v) {
             o.scriptPath = v;
             return v.empty() ? std::string("--script needs a file") : std::string();
         }},
        {"--run-for",
         [&](const std::string& v) {
             // The number goes directly into the options. Refusing negatives keeps the default of
             // -1 distinct from any value typed, while 0 is accepted.
             if (!parseDouble(v, o.runForSeconds) || o.runForSeconds < 0)
                 return "--run-for needs a number of seconds, not '" + typed(v) + "'";
             return std::string();
         }},
        {"--ads-config-url",
         [&](const std::string& v) {
             o.adsConfigUrl = v;
             return std::string();
         }},
        {"--seed",
         [&](const std::string& v) {
             long long s;
             // 4294967295 is the largest 32-bit unsigned value; the wider type lets -1 or
             // 4294967296 be refused instead of wrapping round in the cast.
             if (!parseInt(v, s) || s < 0 || s > 4294967295LL)
                 return "--seed needs a whole number from 0 to 4294967295, not '" + typed(v) + "'";
             o.seed = static_cast<unsigned>(s);
             return std::string();
         }},
        {"--ad-fill",
         [&](const std::string& v) {
             double f;
             if (!parseDouble(v, f) || f < 0 || f > 1)
                 return "--ad-fill needs a rate from 0 to 1, not '" + typed(v) + "'";
             // Stored only when given, so a rate of 0 stays different from no rate at all.
             o.adFill = f;
             return std::string();
         }},
        {"--ad-latency",
         [&](const std::string& v) {
             double l;
             if (!parseDouble(v, l) || l < 0 || l > 600)
                 return "--ad-latency needs a number of seconds from 0 to 600, not '" + typed(v) + "'";
             o.adLatency = l;
             return std::string();
         }},
        {"--rate-url",
         [&](const std::string& v) {
             o.rateUrl = v;
             return std::string();
         }},
        {"--privacy-url",
         [&](const std::string& v) {
             o.privacyUrl = v;
             return std::string();
         }},
        {"--safe-area",
         [&](const std::string& v) {
             // Left, top, right, bottom, in window pixels.
             const std::string bad =
                 "--safe-area needs four pixel counts L,T,R,B like 88,0,88,40, not '" + typed(v) + "'";
             std::array<float, 4> in{};
             size_t start = 0;
             for (size_t k = 0; k < 4; ++k) {
                 // The first three numbers end at a comma and the fourth at the end of the text.
                 // "88,0,88,40" is cut at 2, 4, 7 and 10. A missing comma gives npos, and a fifth
                 // number leaves "40,5" for the last piece, which parseInt refuses.
                 const size_t end = k < 3 ? v.find(',', start) : v.size();
                 long long px;
                 if (end == std::string::npos || !parseInt(v.substr(start, end - start), px) || px < 0 || px > 4096)
                     return bad;
                 in[k] = static_cast<float>(px);
                 start = end + 1;
             }
             // Assigned only once all four numbers have passed, so a bad list leaves no
             // half-filled insets.
             o.safeArea = in;
             return std::string();
         }},
        {"--window",
         [&](const std::string& v) {
             size_t x = v.find('x');
             long long w, h;
             // "1280x720" splits at index 4 into "1280" and "720". Without an x the first test
             // ends the condition before substr could use npos, and a second x stays in the
             // height, where parseInt refuses it.
             if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 ||
                 h < 64 || w > 16384 || h > 16384)
                 return "--window needs a size like 1280x720, not '" + typed(v) + "'";
             o.windowWidth = static_cast<int>(w);
             o.windowHeight = static_cast<int>(h);
             o.windowSizeGiven = true;
             return std::string();
         }},
    };
    std::map<std::string, std::function<void()>> flags = {
        {"--headless", [&] { o.headless = true; }},
        {"--fullscreen", [&] { o.fullscreen = true; }},
        {"--no-vsync", [&] { o.vsync = false; }},
        {"--version", [&] { o.showVersion = true; }},
        {"--check-invariants", [&] { o.checkInvariants = true; }},
        {"--help", [&] { o.showHelp = true; }},
        {"-h", [&] { o.showHelp = true; }},
    };
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so a value may contain more of them: "--rate-url=a?b=c" gives
        // "a?b=c". The value is taken before `arg` is shortened, as that drops it.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // A flag with an inline value, such as "--headless=1", is not matched here and ends as an
        // unknown option below. --help and --version do not stop the loop, so a later mistake is
        // still reported.
        if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
            f->second();
            continue;
        }
        if (arg == "--map" && !inlineValue) {
            // Two more words must follow: with --map at index 1, argc has to be at least 4. The
            // level's text is kept as typed, without a check here.
            if (i + 2 >= argc) {
                r.error = "--map needs a level and a file: --map LEVEL[,MODE] FILE.png";
                return r;
            }
            o.mapTarget = argv[++i];
            o.mapFile = argv[++i];
            if (o.mapFile.empty()) {
                r.error = "--map needs a file to write the plan to";
                return r;
            }
            continue;
        }
        auto h = withValue.find(arg);
        if (h == withValue.end()) {
            r.error = oneLine("unknown option '" + typed(argv[i]) + "' (see --help)");
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                r.error = oneLine(typed(arg) + " needs a value");
                return r;
            }
            // The next word is taken as it stands, even when it starts with a dash; this is what
            // lets "--script -" name standard input.
            value = argv[++i];
        }
        if (std::string err = h->second(value); !err.empty()) {
            r.error = oneLine(err);
            return r;
        }
    }
    return r;
}

}  // namespace app
