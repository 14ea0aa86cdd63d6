#pragma once
// Captions: with the captions setting on, the sounds that matter in play are written at the bottom
// of the screen for two seconds ("[a monster laughs]"), and logged. A component of the settings'
// overlay canvas, which it puts its plate on; the sound service tells it what started.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class Captions : public eng::Component {
    ENG_COMPONENT(Captions)
public:
    static eng::Ref<Captions> instance;

    static constexpr double kSeconds = 2.0;  // real time

    // A sound effect started; its caption shows when captions are on and it is one of those
    // that matter in play.
    static void heard(const std::string& clipName);
    // The same for a sound placed in the world, its caption saying where it comes from ("ahead").
    static void heardFrom(const std::string& clipName, const std::string& where);
    // The caption a clip gets, or "" for none.
    static std::string captionFor(const std::string& clipName);

    eng::Ref<eng::GameObject> plate;
    eng::Ref<eng::Text> text;

    void awake() override;
    void update() override;

private:
    void show(const std::string& caption);

    double shownUntil_ = 0.0;
};
