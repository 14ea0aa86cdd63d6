#pragma once
// Inside the physics world: the Bullet objects behind each collider, body and capsule, and the
// bookkeeping of which pairs touch. Only engine/physics includes this.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/handle.h"

namespace eng {

class CharacterCapsule;
class Rigidbody;

// One Bullet collision object.
struct PhysicsEntry {
    enum class Type { Static, Kinematic, Dynamic, Character };
    Type type = Type::Static;
    bool trigger = false;
    GameObject* object = nullptr;
    // What pairs are tracked by: the collider (static, or a volume riding on a body), the
    // rigid body (its solid colliders form one compound), or the capsule.
    Component* key = nullptr;
    Rigidbody* body = nullptr;
    CharacterCapsule* capsule = nullptr;
    std::vector<Collider*> colliders;   // compound children in order, or the single collider
    std::vector<ColliderShape> shapes;  // as built, to notice edits
    // Declared so that what is used goes before what it uses.
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btCollisionObject> bullet;
    // The pose last exchanged with the transform.
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int layer = 0;
};

// Two keys, smaller first.
using PairKey = std::pair<Component*, Component*>;

struct TrackedPair {
    Ref<Component> a, b;
    Ref<GameObject> objectA, objectB;
    bool aIsTrigger = false, bIsTrigger = false;
    bool seen = false;
};

struct PhysicsEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    Ref<GameObject> a, b;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Contact manifolds and pair algorithms come from pools sized for a house with a few dozen
    // moving things; past them Bullet takes more from the heap, and the world says so once.
    static constexpr int kManifoldPool = 128;
    static constexpr int kAlgorithmPool = 256;
    static btDefaultCollisionConstructionInfo poolSizes();
    btDefaultCollisionConfiguration config{poolSizes()};
    bool poolsOutgrown = false;
    // Logs once when a pool ran out in the step just made.
    void notePoolUse();
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    uint32_t ignoreMatrix[32] = {};
    struct ObjectEntries {
        Ref<GameObject> object;
        std::vector<std::unique_ptr<PhysicsEntry>> entries;
        // The transform's world stamp when its pose was last read (0: never): while it holds,
        // the pose is what the entries last saw and need not be worked out again.
        uint64_t poseStamp = 0;
        // Every entry is a static collider: while the pose, the fields and the layers hold,
        // there is nothing to look at.
        bool allStatic = false;
    };
    std::unordered_map<GameObject*, ObjectEntries> objects;
    std::vector<Ref<GameObject>> pending;
    std::map<PairKey, TrackedPair> triggerPairs;
    std::map<PairKey, TrackedPair> contactPairs;
    std::vector<PhysicsEvent> events;
    bool delivering = false;
    uint64_t syncedFrame = ~0ull;
    // The collider field and layer clocks when the entries were last compared with them.
    uint64_t fieldEditsSeen = ~0ull, layerChangesSeen = ~0ull;

    static PhysicsEntry* entryOf(const btCollisionObject* o) { return static_cast<PhysicsEntry*>(o->getUserPointer()); }
    bool layersCollide(int a, int b) const { return !((ignoreMatrix[a & 31] >> (b & 31)) & 1u); }

    // Builds what components enabled since the last call asked for.
    void flushPending();
    // Makes the object's entries anew from its enabled physics components (physics_entries.cpp).
    void rebuild(GameObject& go);
    using Entries = std::vector<std::unique_ptr<PhysicsEntry>>;
    // What an object asks for, read once per rebuild.
    struct ObjectParts {
        explicit ObjectParts(GameObject& object) : go(object) {}
        GameObject& go;
        Rigidbody* body = nullptr;
        CharacterCapsule* capsule = nullptr;
        std::vector<Collider*> solid, triggers;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    static ObjectParts partsOf(GameObject& go);
    static std::unique_ptr<PhysicsEntry> newEntry(const ObjectParts& p, PhysicsEntry::Type type, Component* key);
    // The entry's shape from these colliders: the one shape itself, or a compound of them.
    static bool assembleShape(PhysicsEntry& e, const ObjectParts& p, const std::vector<Collider*>& cols);
    void addCollisionObject(PhysicsEntry& e, btTransform pose, int flags);
    void buildCharacter(const ObjectParts& p, Entries& made);
    void buildBody(const ObjectParts& p, Entries& made);
    void buildStatic(const ObjectParts& p, Entries& made);
    void removeEntries(GameObject& go, Component* only);
    void destroyEntry(PhysicsEntry& e);
    // --- pairs and their events (contact_pairs.cpp) ---
    // Pairs involving `key` end; with deliverNow the exits go out at once.
    void endPairsOf(Component* key, bool deliverNow);
    void readTransforms();
    void writeBackDynamic();
    void clearTriggerContacts();
    void gatherContacts();
    void deliver();
    void deliverOne(const PhysicsEvent& ev);
    // Once per frame before queries, so that what moved in this frame's updates is seen.
    void syncForQuery(bool force = false);
    void refilterAll();

    // Convex sweeps for the character motor: the nearest solid surface met moving `shape` from
    // `from` to `to` (upright), skipping `self`'s object and trigger volumes.
    struct SweepHit {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
        PhysicsEntry* entry = nullptr;
    };
    SweepHit sweep(const btConvexShape& shape, const PhysicsEntry& self, glm::vec3 from, glm::vec3 to);
    // The deepest overlap of `self` placed at `center`: how to move it out (zero when free).
    glm::vec3 deepestPenetration(PhysicsEntry& self, glm::vec3 center);
    PhysicsEntry* entryFor(const Component& key);
};

// Pose helpers shared by the world and the motor.
inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform poseOf(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace eng
