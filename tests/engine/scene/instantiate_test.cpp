// Engine::instantiate: handles held inside a copied tree point into the copy.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/engine.h"

using namespace eng;

namespace {

class Marker : public Component {
    ENG_COMPONENT(Marker)
public:
    int id = 0;
};

// A prefab's root script: handles to its own parts and to the world outside.
class Spawner : public Component {
    ENG_COMPONENT(Spawner)
public:
    // The Ref fields cover the cases a copy must tell apart: into the tree, to the component
    // itself, out of the tree, and inside a container.
    Ref<GameObject> muzzle;          // a child of the prefab
    Ref<Marker> muzzleMarker;        // a component on that child
    Ref<Spawner> self;               // itself
    Ref<GameObject> target;          // an object outside the prefab
    std::vector<Ref<Marker>> parts;  // several children, in a container
    Ref<GameObject> seenInAwake;     // what the copy's awake read
    // Awake stores what muzzle holds at that moment. If handles were redirected only after awake,
    // this would keep pointing at the source's muzzle although muzzle itself looked right later.
    void awake() override { seenInAwake = muzzle; }
};

struct Prefab {
    GameObject* root;
    GameObject* muzzle;
    GameObject* outside;
};

Prefab buildPrefab(Scene& s) {
    // The outside object is created without a parent, so it is not part of the tree under root and
    // a copy of root does not include it.
    GameObject& outside = s.create("Player");
    GameObject& root = s.create("Gun");
    GameObject& muzzle = s.create("Muzzle", &root);
    GameObject& grip = s.create("Grip", &root);
    Marker& m = muzzle.addComponent<Marker>();
    // The ids differ, 7 and 8, so the two markers can be told apart by value as well as by
    // address.
    m.id = 7;
    Marker& g = grip.addComponent<Marker>();
    g.id = 8;
    Spawner& sp = root.addComponent<Spawner>();
    sp.muzzle = &muzzle;
    sp.muzzleMarker = &m;
    sp.self = &sp;
    sp.target = &outside;
    sp.parts = {Ref<Marker>(&m), Ref<Marker>(&g)};
    return {&root, &muzzle, &outside};
}

TEST(Instantiate, HandlesIntoTheCopiedTreeReadTheCopyAndOthersAreKept) {
    Engine e;
    Prefab p{};
    // The step fills p through a reference, so p must outlive the load. Its pointers are null
    // until loadSceneNow has run the step.
    e.scenes().registerScene("A", [&p](SceneRecipe& r) { r.step("build", [&p](Scene& s) { p = buildPrefab(s); }); });
    e.scenes().loadSceneNow("A");

    GameObject& first = e.instantiate(*p.root);
    GameObject& second = e.instantiate(*p.root);
    // Two copies of one source are checked alike, so that making the first copy cannot have
    // spoiled the source for the second.
    for (GameObject* copy : {&first, &second}) {
        Spawner* sp = copy->getComponent<Spawner>();
        ASSERT_NE(sp, nullptr);
        GameObject* ownMuzzle = copy->find("Muzzle");
        ASSERT_NE(ownMuzzle, nullptr);
        EXPECT_EQ(sp->muzzle.get(), ownMuzzle) << copy->name();
        EXPECT_EQ(sp->muzzleMarker.get(), ownMuzzle->getComponent<Marker>());
        EXPECT_EQ(sp->muzzleMarker->id, 7);
        EXPECT_EQ(sp->self.get(), sp);
        EXPECT_EQ(sp->target.get(), p.outside) << "a handle out of the tree is kept";
        ASSERT_EQ(sp->parts.size(), 2u);
        EXPECT_EQ(sp->parts[0].get(), ownMuzzle->getComponent<Marker>());
        EXPECT_EQ(sp->parts[1].get(), copy->find("Grip")->getComponent<Marker>());
        EXPECT_EQ(sp->seenInAwake.get(), ownMuzzle) << "the handles are right before the copy wakes";
    }
    EXPECT_NE(first.find("Muzzle"), second.find("Muzzle"));
    Spawner* original = p.root->getComponent<Spawner>();
    EXPECT_EQ(original->muzzle.get(), p.muzzle) << "the source keeps its own handles";

    // A copy of a copy points into the newest copy.
    GameObject& third = e.instantiate(first);
    // The handles in first were already redirected once, into first. Copying it has to redirect
    // them again, from first's tree to third's.
    EXPECT_EQ(third.getComponent<Spawner>()->muzzle.get(), third.find("Muzzle"));
}

TEST(Instantiate, AHandleCopiedOutsideAnInstantiateIsLeftAlone) {
    Engine e;
    e.scenes().registerScene("A", [](SceneRecipe& r) { r.step("build", [](Scene& s) { buildPrefab(s); }); });
    e.scenes().loadSceneNow("A");
    GameObject* muzzle = e.find("Muzzle");
    Ref<GameObject> held(muzzle);
    GameObject& copy = e.instantiate(*e.find("Gun"));
    // This Ref is copied after instantiate has returned, while its target is an object that was
    // just copied. It shows that the redirection ends with the call and does not touch ordinary
    // handle copies.
    Ref<GameObject> later = held;
    EXPECT_EQ(later.get(), muzzle);
    EXPECT_NE(copy.find("Muzzle"), muzzle);
}

}  // namespace
