/*
 * Builds one JSON snapshot of the engine's state, reading the scenes, the stored preferences, the
 * members registered with the automation registry and the log in turn. buildStateDump walks the
 * roots of the live scenes and hands each live one to addObjects, which recurses into its
 * children. The objects share one flat map rather than a nested tree.
 */
#include "app/state_dump.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/engine.h"

namespace app {
namespace {

void addObjects(const eng::GameObject& go, nlohmann::json& out) {
    glm::vec3 p = go.transform().position();
    // The path is the key, so of two objects with the same path the later one visited replaces the
    // earlier.
    out[go.path()] = {{"active", go.activeInHierarchy()},
                      {"tag", go.tag()},
                      {"layer", eng::Layers::layerToName(go.layer())},
                      {"position", {p.x, p.y, p.z}}};
    for (auto& ch : go.children())
        if (ch->alive()) addObjects(*ch, out);
}

}  // namespace

nlohmann::json buildStateDump(eng::Engine& engine) {
    nlohmann::json d = nlohmann::json::object();
    const eng::Time& t = engine.time();
    d["scene"] = engine.scenes().activeSceneName();
    d["gameTime"] = t.time;
    d["realFrames"] = t.frameCount;
    d["timeScale"] = t.timeScale;
    nlohmann::json objects = nlohmann::json::object();
    for (eng::Scene* s : engine.liveScenes())
        for (auto& r : s->roots())
            if (r->alive()) addObjects(*r, objects);
    d["objects"] = std::move(objects);
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [k, v] : eng::PrefsStore::instance().all()) prefs[k] = v;
    d["prefs"] = std::move(prefs);
    for (auto& [name, fn] : engine.automation().dumpMembers()) {
        // A member that throws becomes null, and the rest of the dump is still built.
        try {
            d[name] = fn();
        } catch (const std::exception& e) {
            d[name] = nullptr;
            eng::log("Dump: member '" + name + "' failed: " + e.what());
        }
    }
    // Read after the members have run, so lines they log can be included.
    d["log"] = eng::Log::lines();
    return d;
}

}  // namespace app
