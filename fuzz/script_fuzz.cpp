// Automation scripts: any text splits into lines of words or names the line it cannot split, the
// words of each line, written back quoted, split into the same words, a leading byte-order mark is
// no part of them, and any word read as seconds is either refused with a reason or within a day.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"
#include "fuzz_support.h"

namespace {

// Wraps each word in quotes, so words with spaces and empty words survive: the words a and b c
// become "a" "b c". Nothing is escaped, so a word must not hold a quote or a line break.
std::string quoted(const app::ScriptLine& line) {
    std::string out;
    for (const std::string& w : line.words) out += (out.empty() ? "\"" : " \"") + w + "\"";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::ParsedScript script = app::parseScript(text);
    // A byte-order mark in front changes nothing (a second one would be a stray word).
    const std::string mark = "\xEF\xBB\xBF";
    if (!text.starts_with(mark)) {
        const app::ParsedScript marked = app::parseScript(mark + text);
        fuzz::check(marked.error == script.error && marked.lines.size() == script.lines.size(),
                    "a byte-order mark adds no line");
        for (size_t i = 0; i < script.lines.size(); ++i)
            fuzz::check(
                marked.lines[i].words == script.lines[i].words && marked.lines[i].number == script.lines[i].number,
                "a byte-order mark is no part of a word");
    }
    if (!script.error.empty()) {
        fuzz::check(script.errorLine >= 1, "an error names its line");
        return 0;
    }
    int previous = 0;
    std::string rewritten;
    for (const app::ScriptLine& line : script.lines) {
        fuzz::check(line.number > previous, "line numbers rise");
        fuzz::check(!line.words.empty(), "blank and comment lines are dropped");
        for (const std::string& w : line.words)
            fuzz::check(w.find('"') == std::string::npos && w.find('\n') == std::string::npos,
                        "a word holds no quote and no line break");
        for (const std::string& w : line.words) {
            double seconds = -1.0;
            const std::string why = eng::readScriptSeconds(w, true, seconds);
            if (why.empty())
                fuzz::check(seconds >= 0.0 && seconds <= eng::kMaxScriptSeconds, "seconds within a day", w);
            else
                fuzz::check(seconds == -1.0, "a refused word leaves the seconds alone", w);
        }
        previous = line.number;
        rewritten += quoted(line) + "\n";
    }
    const app::ParsedScript again = app::parseScript(rewritten);
    fuzz::check(again.error.empty(), "a rewritten script splits", again.error);
    fuzz::check(again.lines.size() == script.lines.size(), "a rewritten script keeps its lines");
    for (size_t i = 0; i < script.lines.size(); ++i)
        fuzz::check(again.lines[i].words == script.lines[i].words, "a rewritten line keeps its words", rewritten);
    return 0;
}
