// The engine's modules include only what they link: every `#include "engine/X/..."` in a module's
// sources names a module its link line reaches, and nothing under engine/ includes the game. The
// link lines are read from engine/CMakeLists.txt, so a new arrow there is judged too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// BR_SOURCE_DIR must be a string macro set by the build, so the test does not depend on the
// working directory.
const fs::path kEngine = fs::path(BR_SOURCE_DIR) / "engine";

// A file that cannot be opened gives an empty string and no error, so callers have to check that
// they found something.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Graph {
    std::map<std::string, std::set<std::string>> deps;  // module -> the engine modules it links
    std::map<std::string, std::string> moduleOfDir;     // "physics" -> "eng_physics"
};

// br_module(NAME DIR DEPS...) and target_link_libraries(NAME PUBLIC DEPS...) lines; scene and time
// build the one core library.
Graph readGraph() {
    Graph g;
    const std::string text = readFile(kEngine / "CMakeLists.txt");
    // Group 1 is the command and group 2 its argument text. The class [^)] also matches newlines,
    // so a call spread over several lines is read whole, up to its first closing parenthesis.
    const std::regex call(R"((br_module|target_link_libraries)\(([^)]*)\))");
    // The iterator keeps pointing into text and call, so both must stay alive and unchanged during
    // the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        std::istringstream words((*it)[2].str());
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // The size check comes first because w[1] is read further down. Targets without the eng_
        // prefix are not engine modules and are passed over.
        if (w.size() < 2 || w[0].rfind("eng_", 0) != 0) continue;
        size_t first = 1;
        if ((*it)[1] == "br_module") {
            // For example, br_module(eng_physics physics eng_core) maps the directory "physics" to
            // "eng_physics", and the dependencies start at word 2.
            g.moduleOfDir[w[1]] = w[0];
            first = 2;
        } else if (w[1] == "PUBLIC" || w[1] == "PRIVATE" || w[1] == "INTERFACE") {
            first = 2;
        }
        // Indexing creates the entry even when no dependency follows, and several calls for one
        // target add to the same set.
        auto& d = g.deps[w[0]];
        // Words without the eng_ prefix, such as outside libraries or a further PUBLIC, are
        // dropped.
        for (size_t i = first; i < w.size(); ++i)
            if (w[i].rfind("eng_", 0) == 0) d.insert(w[i]);
    }
    g.moduleOfDir["scene"] = g.moduleOfDir["time"] = "eng_core";
    return g;
}

// Follows the links transitively with a work list. The start module is in the result, so a module
// may include its own headers, and a name is queued only when first seen, so a cycle of links
// still ends.
std::set<std::string> reach(const Graph& g, const std::string& from) {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const std::string m = todo.back();
        todo.pop_back();
        auto it = g.deps.find(m);
        if (it == g.deps.end()) continue;
        for (const auto& d : it->second)
            if (seen.insert(d).second) todo.push_back(d);
    }
    return seen;
}

TEST(ModuleGraph, TheControlsAloneJoinInputToPhysicsUiAndNavigation) {
    const Graph g = readGraph();
    // The checks below ask for absent links, which an empty graph would also satisfy. These two
    // lookups make sure the link lines were really parsed.
    ASSERT_EQ(g.moduleOfDir.count("input"), 1u) << "engine/CMakeLists.txt was not understood";
    ASSERT_EQ(g.moduleOfDir.count("nav"), 1u);
    const std::set<std::string> input = reach(g, "eng_input");
    for (const char* m : {"eng_physics", "eng_ui", "eng_render", "eng_nav"}) EXPECT_EQ(input.count(m), 0u) << m;
    EXPECT_EQ(reach(g, "eng_nav").count("eng_input"), 0u);
    EXPECT_EQ(reach(g, "eng_physics").count("eng_input"), 0u);
}

TEST(ModuleGraph, EverySourceIncludesOnlyModulesItLinksAndNothingOfTheGame) {
    const Graph g = readGraph();
    // Matches quoted includes with at least two directories: "engine/scene/engine.h" gives root
    // "engine" and sub "scene". Angle-bracket includes do not match.
    const std::regex include(R"re(#include\s+"([a-z_]+)/([a-z_]+)/)re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kEngine)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // The first part of the path below engine/ names the module's directory, so nested folders
        // count towards the same module. For a file lying directly in engine/ this is the file's
        // own name, which the lookup then rejects.
        const std::string dir = fs::relative(entry.path(), kEngine).begin()->string();
        auto own = g.moduleOfDir.find(dir);
        ASSERT_NE(own, g.moduleOfDir.end()) << entry.path() << ": engine/" << dir << " is no module";
        const std::set<std::string> allowed = reach(g, own->second);
        ++files;
        const std::string text = readFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
            const std::string root = (*it)[1], sub = (*it)[2];
            const std::string where =
                fs::relative(entry.path(), kEngine.parent_path()).string() + ": " + (*it)[0].str();
            if (root != "engine") {
                ADD_FAILURE() << where << " (the engine includes nothing of the game)";
                continue;
            }
            // g is const, so the lookup uses find. An unknown directory is reported and the scan
            // goes on, which lists the bad includes of one run together.
            auto m = g.moduleOfDir.find(sub);
            if (m == g.moduleOfDir.end()) {
                ADD_FAILURE() << where << " (no such module)";
                continue;
            }
            EXPECT_EQ(allowed.count(m->second), 1u)
                << where << " (" << own->second << " does not link " << m->second << ")";
        }
    }
    // Without a lower bound, a scan that met hardly any files would pass with nothing checked.
    EXPECT_GT(files, 100) << "the engine's sources were not found under " << kEngine;
}

}  // namespace
