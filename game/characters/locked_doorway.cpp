/*
 * Mirrors the object's LockedDoor tag onto its navigation obstacle, first in start() and then each
 * frame, writing only on a change.
 */
#include "game/characters/locked_doorway.h"

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/scene/game_object.h"

void LockedDoorway::start() {
    if (!obstacle) obstacle = gameObject().getComponent<eng::NavMeshObstacle>();
    update();
}

void LockedDoorway::update() {
    if (!obstacle) return;
    const bool locked = gameObject().compareTag("LockedDoor");
    if (obstacle->enabled() != locked) obstacle->setEnabled(locked);
}
