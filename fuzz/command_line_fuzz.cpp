// The command line: any argument list is accepted with options in their ranges, or refused with
// a one-line message; the same list always gives the same answer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

namespace {

// The input as arguments separated by NUL bytes.
std::vector<std::string> splitArguments(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"banger-rescue"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    return args;
}

app::ParseResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return app::parseCommandLine(static_cast<int>(args.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto args = splitArguments(data, size);
    const app::ParseResult r = parse(args);
    if (!r.error.empty()) {
        fuzz::check(r.error.find('\n') == std::string::npos, "a refusal is one line", r.error);
    } else {
        const app::Options& o = r.options;
        fuzz::check(o.fixedStepHz >= 0, "a fixed step is not negative");
        fuzz::check(o.windowWidth > 0 && o.windowHeight > 0, "a window has a size");
        fuzz::check(!o.adFill || (*o.adFill >= 0 && *o.adFill <= 1), "a fill rate is in 0..1");
        fuzz::check(!o.adLatency || (std::isfinite(*o.adLatency) && *o.adLatency >= 0), "a latency is a time");
        fuzz::check(o.runForSeconds < 0 || std::isfinite(o.runForSeconds), "a run time is finite");
    }
    const app::ParseResult again = parse(args);
    fuzz::check(again.error == r.error, "the same list gets the same answer");
    return 0;
}
