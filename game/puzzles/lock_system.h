#pragma once
// The van's keypad lock and the rescue of the five friends held in it.
//
// LockSystem sits on the van with a trigger volume at its rear. Standing there holding a code
// paper offers the van button, which brings up the keypad; the five codes are accepted in a fixed
// sequence, each correct one opening the rear doors to show the captive. The rescue button then
// frees the friend that the paper held and the accepted code together name, with a short shot of
// the rescue camera; freeing the fifth completes the level.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class LockSystem : public eng::Component {
    ENG_COMPONENT(LockSystem)
public:
    // The codes of the sequence, in step order; the papers carry them in chain order.
    static constexpr const char* kCodes[5] = {"7410", "8264", "5093", "3851", "1738"};
    static constexpr const char* kCodeError = "CodeError";

    eng::Ref<eng::GameObject> HotDog;  // the captive, with a legacy animation; shown while the doors are open
    eng::Ref<eng::Text> Code;          // the keypad display
    eng::Ref<eng::Button> OpenVanDoorBtn;
    eng::Ref<eng::GameObject> LeftDoor, RightDoor;
    glm::vec3 LeftDoorOpenPositions{0.0f}, RightDoorOpenPositions{0.0f};  // local Euler angles, degrees
    glm::vec3 DoorClosePosition{0.0f};
    bool First = false, Second = false, Third = false, Forth = false, Fifth = false;
    std::vector<eng::Ref<eng::GameObject>> Friends;  // friend i appears when freed; five entries
    eng::Ref<eng::ParticleSystem> ParticleOnFree;
    eng::Ref<eng::ParticleSystem> ParticleRevolver;
    eng::Ref<eng::Camera> OnPlayerFreeCam;

    void OpenPinPanel();
    void ClosePinPanel();
    void SetCode(int num);
    void Del();
    void OKbtn();
    void OpenVanDoorsOnClick();
    void ActiveFriend();
    void ParticleForFreeFriend(int i);
    void CloseDoors();

    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;

private:
    std::string display() const;
    void setDisplay(const std::string& text);
};

// On the keypad's display text: a player may type any number of digits, so an entry too wide for
// the display is set smaller to stay whole inside it instead of running off its edges.
class KeypadDisplay : public eng::Component {
    ENG_COMPONENT(KeypadDisplay)
public:
    float fontSize = 96.0f;  // the size of an entry that fits

    // The size that sets `text` inside `width` canvas units, at most `fontSize`.
    static float FittedSize(const std::string& text, float fontSize, eng::FontStyle style, float width);
    void lateUpdate() override;

private:
    // What the size was last fitted for: the entry is measured again only when one of these changes.
    std::string fittedText_;
    eng::FontStyle fittedStyle_{};
    float fittedWidth_ = -1.0f, fittedBase_ = -1.0f, fitted_ = -1.0f;
};

// On the captive: shows the rescue button while the player stands at it.
class ConversionOfFriend : public eng::Component {
    ENG_COMPONENT(ConversionOfFriend)
public:
    void onTriggerStay(eng::GameObject& other) override;
    void onTriggerExit(eng::GameObject& other) override;
};
