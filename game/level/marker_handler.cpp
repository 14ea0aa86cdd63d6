/*
 * Completes the level when an object tagged "Player" enters the trigger.
 */
#include "game/level/marker_handler.h"

#include "engine/scene/game_object.h"
#include "game/level/ui_manager.h"

void MarkerHandler::onTriggerEnter(eng::GameObject& other) {
    if (other.tag() == "Player") UIManager::instance->OpenLevelComplete();
}
