#pragma once
// NavigationSystem: the service that owns the current navigation mesh and moves every
// NavMeshAgent on it as one crowd (agents steer around each other). The crowd advances once a
// frame, after late update, by the frame's scaled time; agents then write their position and
// facing to their transforms.
//
// The app adds it with engine.addSubsystem<NavigationSystem>(); NavMesh::buildFromScene adds
// one when the engine has none.
#include <memory>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/subsystem.h"

class dtCrowd;

namespace eng {

class NavMesh;
class NavMeshAgent;
class Scene;

class NavigationSystem : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    const char* name() const override { return "Navigation"; }
    static NavigationSystem* find();
    // The current engine's, added when missing.
    static NavigationSystem& ensure();

    // `scene`'s mesh: used now when it is the current scene, otherwise when it becomes current.
    void provide(Scene& scene, std::shared_ptr<NavMesh> mesh);
    NavMesh* navMesh() const { return mesh_.get(); }
    // The mesh provided for `scene`, also while it is still being built (not yet current), or nullptr.
    NavMesh* navMeshOf(const Scene& scene) const {
        if (pendingScene_ == &scene) return pendingMesh_.get();
        return meshScene_ == &scene ? mesh_.get() : nullptr;
    }

    void lateFrame() override;
    void sceneActivated(Scene& scene) override;

    // --- used by NavMeshAgent ---
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    dtCrowd* crowd() const { return crowd_.get(); }
    // Puts an agent into the crowd at its transform; false when it is not near the mesh.
    bool placeAgent(NavMeshAgent& agent);

    // Advances the crowd by `dt` seconds and moves the agents' transforms (lateFrame does this).
    void step(float dt);

private:
    void use(std::shared_ptr<NavMesh> mesh, Scene* owner);
    void rebuildCrowd(int capacity);

    std::shared_ptr<NavMesh> mesh_;
    Scene* meshScene_ = nullptr;  // whose mesh it is: only its agents (and persistent ones) walk it
    Scene* pendingScene_ = nullptr;
    std::shared_ptr<NavMesh> pendingMesh_;
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace eng
