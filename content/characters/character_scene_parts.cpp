// The character group's last step in "GamePlay" (see gameplay_parts.h): the story intro learns
// which object carries the level set-up, which stays asleep until the intro ends.
#include <stdexcept>

#include "content/characters/character_parts.h"
#include "content/levels/gameplay_parts.h"
#include "engine/scene/engine.h"
#include "game/level/game_play_handler.h"
#include "game/level/satrt_video_handler.h"

namespace gameplay {

void wireCharacters(eng::Scene& s) {
    eng::GameObject* intro = s.root(characters::kIntroRoot);
    auto* handler = intro ? intro->getComponent<SatrtVideoHandler>() : nullptr;
    if (!handler) throw std::runtime_error("characters: no story intro to wire");
    GamePlayHandler* setUp = nullptr;
    for (const auto& root : s.roots())
        if (!setUp) setUp = root->getComponentInChildren<GamePlayHandler>(true);
    if (!setUp) throw std::runtime_error("characters: no GamePlayHandler for the intro to wake");
    handler->GamePlayHandler1 = &setUp->gameObject();
    setUp->gameObject().setActive(false);
}

}  // namespace gameplay
