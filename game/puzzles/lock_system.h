#pragma once
// The van's keypad lock and the rescue of the five friends held in it.
//
// LockSystem sits on the van with a trigger volume at its rear. Standing there holding a code
// paper not used yet offers the van button, which brings up the keypad. Each of the five codes is
// taken once, in any order, and only when its paper has been found; a taken code opens the rear
// doors to show the captive, and the rescue button then frees that code's own friend with a
// short shot of the rescue camera. The level is complete once all five friends are out.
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
    // Whether each code (in the codes' order) has been taken. Per object, so fresh with each load.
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

    // The lock on the level's van (GamePlayHandler.SausageVan), or null.
    static LockSystem* OfLevel();
    // Whether code `step` (0 to 4) has been taken, and whether its friend is out.
    bool CodeTaken(int step) const;
    bool FriendFreed(int step) const;
    int FriendsFreed() const;
    // The friend whose code opened the doors and who is still inside, or -1.
    int FriendWaiting() const;
    // Whether the player holds a paper found and not used yet.
    bool HoldsUnusedPaper() const;

    void onTriggerEnter(eng::GameObject& other) override;
    void onTriggerStay(eng::GameObject& other) override;
    void onTriggerExit(eng::GameObject& other) override;

protected:
    void bindOperations() override;

private:
    std::string display() const;
    void setDisplay(const std::string& text);
    bool* taken(int step);
    // Offers the van button to the player standing at the rear while a code may be typed.
    void offerKeypad(eng::GameObject& other);

    bool freed_[5] = {};
    bool doorsOpen_ = false;  // from a taken code until the doors close after the rescue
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
