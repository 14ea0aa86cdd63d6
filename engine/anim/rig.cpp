/*
 * Binding turns part names into objects below the rig's own object and records their local
 * position and rotation as the rest pose. Applying a pose always starts from that stored rest, not
 * from the current transform, so poses do not pile up from frame to frame and an identity pose
 * restores the rest.
 */
#include "engine/anim/rig.h"

namespace eng {
namespace {
// Searches depth first, so a match deep under an early child wins over a direct child that comes
// later. The root itself is not tested.
GameObject* findDescendant(const GameObject& root, const std::string& name) {
    for (auto& ch : root.children()) {
        if (ch->alive() && ch->name() == name) return ch.get();
        if (GameObject* g = findDescendant(*ch, name)) return g;
    }
    return nullptr;
}
}  // namespace

const char* Rig::defaultPartName(RigPart p) {
    static constexpr std::array<const char*, kRigPartCount> names{"Root",     "Body",    "Head",    "LeftArm",
                                                                  "RightArm", "LeftLeg", "RightLeg"};
    return names[static_cast<size_t>(p)];
}

Rig::Rig() {
    for (size_t i = 0; i < kRigPartCount; ++i) slots_[i].name = defaultPartName(static_cast<RigPart>(i));
}

// Only names are copied, so a part that was set directly on the source is looked up by name in the
// copy.
Rig::Rig(const Rig& other) : Component(other) {
    for (size_t i = 0; i < kRigPartCount; ++i) slots_[i].name = other.slots_[i].name;
}

void Rig::setPartName(RigPart p, std::string name) { slots_[static_cast<size_t>(p)].name = std::move(name); }

void Rig::setPart(RigPart p, GameObject* go) {
    Slot& s = slots_[static_cast<size_t>(p)];
    s.object.reset(go);
    // Set for nullptr as well, which keeps bind() from filling a deliberately empty part by name.
    s.explicitlySet = true;
    if (go) {
        s.restPosition = go->transform().localPosition();
        s.restRotation = go->transform().localRotation();
    }
}

GameObject* Rig::part(RigPart p) {
    bind();
    return slots_[static_cast<size_t>(p)].object.get();
}

void Rig::bind() {
    if (bound_) return;
    // Set whatever the search finds, so a part missing now is not looked for again; an object
    // added later needs setPart().
    bound_ = true;
    for (Slot& s : slots_) {
        if (s.explicitlySet) continue;
        GameObject* go = findDescendant(gameObject(), s.name);
        s.object.reset(go);
        if (go) {
            s.restPosition = go->transform().localPosition();
            s.restRotation = go->transform().localRotation();
        }
    }
}

void Rig::apply(const Pose& pose) {
    bind();
    Pose p = pose;
    const size_t root = static_cast<size_t>(RigPart::Root);
    const size_t body = static_cast<size_t>(RigPart::Body);
    if (!slots_[root].object) {
        // Without a pivot of its own the figure moves as its body does (falling over, say).
        p.parts[body].offset += p.parts[root].offset;
        // The root's turn goes on the left so that it acts in the parent's space, outside the
        // body's own turn, as a real pivot's would.
        p.parts[body].rotation = p.parts[root].rotation * p.parts[body].rotation;
    }
    for (size_t i = 0; i < kRigPartCount; ++i) {
        GameObject* go = slots_[i].object.get();
        if (!go) continue;
        go->transform().setLocalPosition(slots_[i].restPosition + p.parts[i].offset);
        // With the rest rotation on the left, the pose turns the part about its own rest axes; the
        // reverse order would use the parent's axes.
        go->transform().setLocalRotation(slots_[i].restRotation * p.parts[i].rotation);
    }
}

}  // namespace eng
