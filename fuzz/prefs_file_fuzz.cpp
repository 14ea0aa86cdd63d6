// The preference file: whatever a player or a crash leaves in prefs.json, the reader either
// rejects it or yields string values that survive a save and a reload unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/prefs_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = eng::PrefsStore::parseFileText(text);
    if (!parsed.ok) {
        fuzz::check(!parsed.fault.empty(), "a rejected file says why");
        return 0;
    }
    const std::string saved = eng::PrefsStore::fileText(parsed.values);
    const auto again = eng::PrefsStore::parseFileText(saved);
    fuzz::check(again.ok, "a saved file reads back", again.fault);
    fuzz::check(again.strays.empty(), "a saved file holds only strings");
    fuzz::check(again.values == parsed.values, "a save and a reload keep every value");
    fuzz::check(eng::PrefsStore::fileText(again.values) == saved, "saving is stable");
    return 0;
}
