#pragma once
// Rig: names the child objects of a character that poses move (see RigPart). Parts are found by
// name among the object's descendants the first time the rig is used ("Root", "Body", "Head",
// "LeftArm", "RightArm", "LeftLeg", "RightLeg" unless renamed), or set directly. A missing part is
// simply not moved. The rest pose (each part's local position and rotation) is read when the
// parts are bound; a pose is applied on top of it.
#include <array>
#include <string>

#include "engine/anim/pose.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {

class Rig : public Component {
    ENG_COMPONENT(Rig)
public:
    Rig();
    // A copy keeps the part names and binds to its own object's descendants.
    Rig(const Rig& other);

    static const char* defaultPartName(RigPart p);
    // Renames a part before the rig binds.
    void setPartName(RigPart p, std::string name);
    // Binds a part to `go` (a descendant, or nullptr for none), reading its rest pose now.
    void setPart(RigPart p, GameObject* go);
    GameObject* part(RigPart p);

    // Finds the parts not set yet and reads their rest poses; safe to call more than once.
    void bind();
    // Moves every bound part to rest + `pose`.
    void apply(const Pose& pose);
    // Puts every bound part back at rest.
    void reset() { apply(Pose{}); }

    void awake() override { bind(); }

private:
    struct Slot {
        std::string name;
        Ref<GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
        bool explicitlySet = false;
    };
    std::array<Slot, kRigPartCount> slots_;
    bool bound_ = false;
};

}  // namespace eng
