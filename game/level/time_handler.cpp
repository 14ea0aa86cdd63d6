#include "game/level/time_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"

void TimeHandler::awake() {
    if (!instance) instance = this;
    // Woken in the frame the player is placed, which is drawn before the countdown's first step:
    // the clock shows the level's time from that frame on, not the HUD's blank 00:00.
    GamePlayHandler* level = GamePlayHandler::instance.get();
    if (Levels* entry = level ? level->currentOrNull() : nullptr) show(entry->LevelTime);
}

void TimeHandler::start() { timeLeft = GamePlayHandler::instance->current().LevelTime; }

namespace {

struct Shown {
    long minutes = 0;
    int seconds = 0;
    long total() const { return minutes * 60 + seconds; }
};

Shown shownOf(float seconds) {
    if (!(seconds > 0.0f)) return {};
    return {static_cast<long>(std::floor(seconds / 60.0f)),
            std::clamp(static_cast<int>(std::fmod(seconds, 60.0f)), 0, 59)};
}

}  // namespace

std::string TimeHandler::Format(float seconds) {
    const Shown s = shownOf(seconds);
    const long minutes = s.minutes;
    const int secs = s.seconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02d", minutes, secs);
    return buf;
}

float TimeHandler::ContinueAllowance(float levelTime) { return std::max(levelTime / 3.0f, 30.0f); }

void TimeHandler::show(float seconds) {
    UIManager* ui = UIManager::instance.get();
    eng::Text* text = ui ? ui->TimeText.get() : nullptr;
    if (!text) return;
    // Sixty frames show each second: the text is formatted once for it, and written again only if
    // something else has changed the clock's text meanwhile.
    const long whole = shownOf(seconds).total();
    if (whole != shownSeconds_) {
        shown_ = Format(seconds);
        shownSeconds_ = whole;
    }
    if (text->text != shown_) text->setText(shown_);
}

void TimeHandler::Continue(float seconds) {
    timeLeft = seconds;
    check = true;
    show(timeLeft);
}

void TimeHandler::update() {
    if (!check) return;
    timeLeft -= eng::time().deltaTime;
    if (timeLeft > 0.0f) {
        show(timeLeft);
        return;
    }
    timeLeft = 0.0f;
    show(0.0f);
    check = false;
    // The first expiry offers a continue; the second, after a continue was granted, fails the level.
    if (live == 0) {
        live = 1;
        UIManager::instance->OpenWatchVideoPanel();
    } else {
        UIManager::instance->OpenLevelFail();
    }
}
