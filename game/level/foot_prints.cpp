/*
 * Mirrors the sprite for one step and restores it for the next, in a routine that start()
 * launches.
 */
#include "game/level/foot_prints.h"

#include "engine/render/sprite_renderer.h"
#include "game/level/game_play_handler.h"

void FootPrints::start() {
    PlayerPos = GamePlayHandler::instance->current().PlayerPos;
    startRoutine(Blinking());
}

eng::Routine FootPrints::Blinking() {
    auto* sprite = gameObject().getComponent<eng::SpriteRenderer>();
    co_await eng::wait(kStepSeconds);
    sprite->flipX = true;
    co_await eng::wait(kStepSeconds);
    sprite->flipX = false;
    // Starts its own successor, so the cycle of 0.8 s repeats.
    startRoutine(Blinking());
}
