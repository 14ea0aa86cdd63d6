/*
 * Puts up the level's objective and starts the level once the player confirms it. The first
 * update() shows the whole text at a fitted size, while WriteText() fits the size the same way and
 * then types the letters one by one. Confirming shrinks the window, and only when that tween
 * completes does closed() hide the panel and start play.
 */
#include "game/level/objective_handler.h"

#include "engine/platform/log.h"
#include "engine/scene/transform.h"
#include "engine/time/tween.h"
#include "game/core/button_click.h"
#include "game/level/game_play_handler.h"
#include "game/level/text_fit.h"
#include "game/level/ui_manager.h"

void ObjectiveHandler::bindOperations() { bind("ObjectPannelOKBtnClick", &ObjectiveHandler::ObjectPannelOKBtnClick); }

void ObjectiveHandler::awake() {
    if (!Instance) Instance = this;
}

// Sets the text's size for `full` (what the panel will show once typed) before it goes up.
void ObjectiveHandler::putUp(const std::string& full) {
    // Kept from the first call only, because fitting overwrites fontSize; a later short text can
    // then return to the full size.
    if (fullSize_ <= 0.0f) fullSize_ = _text->fontSize;
    _text->setText(full);
    level::fitFontSize(*_text, fullSize_, level::kSmallestReadableSize);
}

void ObjectiveHandler::start() { ObjectiveDescriptions = GamePlayHandler::instance->current().ObjectiveText; }

void ObjectiveHandler::update() {
    if (check) return;
    check = true;
    // A typing routine left running would go on adding letters after the full text.
    stopAllRoutines();
    putUp(ObjectiveDescriptions);
    OkButton->setActive(true);
}

void ObjectiveHandler::WriteText(const std::string& msg) {
    UIManager::instance->TempCam->setActive(true);
    message = msg;
    putUp(msg);
    // The size was fitted to the whole message, so it does not jump as the letters come in.
    _text->setText("");
    startRoutine(TypeText());
}

eng::Routine ObjectiveHandler::TypeText() {
    for (char letter : message) {
        _text->setText(_text->text + letter);
        co_await eng::wait(letterPause);
    }
    OkButton->setActive(true);
}

void ObjectiveHandler::ObjectPannelOKBtnClick() {
    // One confirmation per level: a second press while the window shrinks would start it twice.
    if (confirmed_) {
        eng::log("ObjectiveHandler: OK pressed again, ignored");
        return;
    }
    confirmed_ = true;
    PlayButtonClick();
    eng::GameObject* window = UIManager::instance->ObjectivePanel->child(0);
    // The tween's callback holds a handle, not a bare pointer, and does nothing if the component
    // has gone by then.
    eng::Ref<ObjectiveHandler> self(this);
    eng::tweenScale(window->transform(), glm::vec3(0.0f), kCloseSeconds).setEase(eng::Ease::OutSine).onComplete([self] {
        if (ObjectiveHandler* h = self.get()) h->closed();
    });
}

void ObjectiveHandler::closed() {
    UIManager& ui = *UIManager::instance;
    ui.ObjectivePanel->setActive(false);
    GamePlayHandler::instance->LevelStart();
    ui.TempCam->setActive(false);
}
