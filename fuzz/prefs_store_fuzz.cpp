// The preference store on disk: whatever prefs.json holds, opening it loads exactly the string
// members, keeps every byte of a damaged or partial file in a copy beside it, and the store saves
// and reloads normally afterwards.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/prefs_store.h"
#include "fuzz_support.h"

namespace {
namespace fs = std::filesystem;

std::string g_dir;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> damagedCopies() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(g_dir))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is such a file system: every save flushes to disk, which is slow there.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "br-prefs-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fuzz::fail("no scratch directory");
    g_dir = pattern;
    std::atexit([] { fs::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    for (auto& e : fs::directory_iterator(g_dir)) fs::remove_all(e.path());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = g_dir + "/prefs.json";
    std::ofstream(path, std::ios::binary) << text;

    const auto expected = eng::PrefsStore::parseFileText(text);
    eng::PrefsStore store;
    const bool whole = store.open(path);
    fuzz::check(whole == (expected.ok && expected.strays.empty()), "open reports exactly a file that is not whole");
    if (expected.ok) {
        fuzz::check(store.all() == expected.values, "every string member loads");
        fuzz::check(readAll(path) == text, "a readable file stays where it is, untouched");
    } else {
        fuzz::check(store.all().empty(), "a damaged file loads nothing");
        fuzz::check(!fs::exists(path), "a damaged file is moved aside");
    }
    const auto copies = damagedCopies();
    fuzz::check(copies.size() == (whole ? 0u : 1u), "one copy for a file that is not whole, none otherwise");
    if (!copies.empty()) fuzz::check(readAll(copies[0]) == text, "the copy keeps every byte");
    fuzz::check(store.saveProblem().empty(), "nothing blocks saving a file that could be read");

    store.setString("fuzz", "value");
    fuzz::check(store.save(), "the store saves afterwards");
    eng::PrefsStore reader;
    fuzz::check(reader.open(path), "a saved file reads back whole");
    auto values = expected.ok ? expected.values : std::map<std::string, std::string>{};
    values["fuzz"] = "value";
    fuzz::check(reader.all() == values, "a saved file holds what the store held");
    return 0;
}
