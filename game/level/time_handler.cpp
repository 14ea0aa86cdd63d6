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
}

void TimeHandler::start() { timeLeft = GamePlayHandler::instance->current().LevelTime; }

std::string TimeHandler::Format(float seconds) {
    if (!(seconds > 0.0f)) return "00:00";
    const long minutes = static_cast<long>(std::floor(seconds / 60.0f));
    const int secs = std::clamp(static_cast<int>(std::fmod(seconds, 60.0f)), 0, 59);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02d", minutes, secs);
    return buf;
}

float TimeHandler::ContinueAllowance(float levelTime) { return std::max(levelTime / 3.0f, 30.0f); }

void TimeHandler::show(float seconds) {
    if (UIManager* ui = UIManager::instance.get(); ui && ui->TimeText) ui->TimeText->setText(Format(seconds));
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
