#pragma once
// ObjectiveHandler: the objective panel at the start of a level. On the panel's first frame it
// shows the level's objective in full with the OK button; OK shrinks the panel's window away and
// then starts the level. OK works once: a second press while the window shrinks is ignored.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

class ObjectiveHandler : public eng::Component {
    ENG_COMPONENT(ObjectiveHandler)
public:
    static inline eng::Ref<ObjectiveHandler> Instance;

    static constexpr float kCloseSeconds = 0.25f;

    std::string ObjectiveDescriptions;
    eng::Ref<eng::Text> _text;
    float letterPause = 0.03f;  // seconds after each typed letter
    eng::Ref<eng::GameObject> OkButton;

    // Types `msg` letter by letter, then shows the OK button.
    void WriteText(const std::string& msg);
    void ObjectPannelOKBtnClick();
    bool confirmed() const { return confirmed_; }

    void awake() override;
    void start() override;
    void update() override;

protected:
    void bindOperations() override;

private:
    eng::Routine TypeText();
    void closed();
    std::string message;
    bool check = false;
    bool confirmed_ = false;
    float fullSize_ = 0.0f;  // the text's size as the panel has it, for texts that fit
    void putUp(const std::string& full);
};
