#pragma once
// The six search spots of the house. Each is a piece of furniture with a trigger volume in front
// of it: walking in offers its button (until the spot has been opened), pressing it opens the
// furniture, reveals a code paper, and three seconds later shows the paper on the HUD, unless
// its code has been typed at the van meanwhile.
//
// Five of them hide the van's codes — pillow, first drawer, fridge, cupboard, wooden box, the
// codes' order — and may be searched in any order. Each has a class-level flag that says its
// paper has been found in this level; the van lock reads them to know which codes the player
// holds. The flags are cleared whenever the level scene loads (SearchChainReset). The second
// drawer hides no code.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"

class RemovePillow : public eng::Component {
    ENG_COMPONENT(RemovePillow)
public:
    eng::Ref<eng::GameObject> pillow;       // carries the legacy animation that lifts it aside
    eng::Ref<eng::GameObject> pillowPaper;  // the paper under it, with its reveal animation
    eng::Ref<eng::Button> RemovePillowBtn;
    static inline bool PillowCheck = false;

    void OnPillowRemoveClick();
    eng::Routine WaitforAnimation();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

class openDraw : public eng::Component {
    ENG_COMPONENT(openDraw)
public:
    eng::Ref<eng::GameObject> Drawal;     // the drawer; open at local z 1.4
    eng::Ref<eng::GameObject> PaperCode;  // with its reveal animation
    eng::Ref<eng::Button> OpenDrawBtn;
    static inline bool Drwal1Open = false;

    static constexpr float kOpenZ = 1.4f;

    void OnDrawOpenBtn();
    eng::Routine WaitforAnimation();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

class openFidgeDoor : public eng::Component {
    ENG_COMPONENT(openFidgeDoor)
public:
    eng::Ref<eng::GameObject> FridgeDoor;
    eng::Ref<eng::Button> OpenFridgeBtn;
    glm::vec3 DoorOpenPositions{0.0f};  // local Euler angles of the open door, degrees
    eng::Ref<eng::GameObject> PaperCode;
    static inline bool FridgeCheck = false;

    void OpenFridgeDoorOnClick();
    eng::Routine WaitforAnimation();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

class OpenCupBoardDoor : public eng::Component {
    ENG_COMPONENT(OpenCupBoardDoor)
public:
    eng::Ref<eng::GameObject> CupBoardDoor;
    eng::Ref<eng::GameObject> PaperCode;
    eng::Ref<eng::Button> OpenCupBoardDoorBtn;
    static inline bool CupBoardDoorOpenCheck = false;
    glm::vec3 OpenCupBoardDoorPositions{0.0f};  // degrees

    void OnCupBoardOpenBtn();
    eng::Routine WaitforAnimation();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

class OpenWoodenBOx : public eng::Component {
    ENG_COMPONENT(OpenWoodenBOx)
public:
    eng::Ref<eng::Button> OpenWoodenBoxBtn;
    eng::Ref<eng::GameObject> LeftDoor, RightDoor;                        // the two lids
    glm::vec3 LeftDoorOpenPositions{0.0f}, RightDoorOpenPositions{0.0f};  // degrees
    eng::Ref<eng::GameObject> PaperCode;
    static inline bool WoodenBoxCheck = false;

    void OpenWoodenBoxOnClick();
    eng::Routine WaitforAnimation();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

// The second chest of drawers: opens once per scene load, whatever the chain says, and only
// reveals its paper.
class openDraw2 : public eng::Component {
    ENG_COMPONENT(openDraw2)
public:
    eng::Ref<eng::GameObject> Drawal;  // open at local z 1.486
    eng::Ref<eng::GameObject> PaperCode;
    eng::Ref<eng::Button> OpenDrawBtn;
    bool Drwal2Open = false;

    static constexpr float kOpenZ = 1.486f;

    void OnDrawOpenBtn();
    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override { onTriggerEnter(other); }
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;
};

// Clears the five chain flags. They are class-level and would otherwise outlive the scene, so a
// level restarted or played after another one would begin with the last level's papers found:
// their spots would never be offered again, and their codes would be taken unsearched.
void ResetSearchChain();

// Whether the paper of chain spot `step` (0 the pillow ... 4 the wooden box) has been found.
bool PaperFound(int step);

// Placed once in the level scene: clears the chain when the scene loads.
class SearchChainReset : public eng::Component {
    ENG_COMPONENT(SearchChainReset)
public:
    void awake() override { ResetSearchChain(); }
};
