#pragma once
// The game world of the character tests: the clip catalogue on a persistent object (as the first
// scene keeps it) and the effects played so far, by catalogue name.
#include <string>
#include <vector>

#include "content/sounds/clip_catalogue.h"
#include "tests/game/game_test_support.h"

struct CharacterWorld : GameWorld {
    CharacterWorld() {
        auto& keeper = engine.scenes().persistentScene().create("Catalogue");
        fillClipCatalogue(keeper.addComponent<AudioClipsSource>());
    }
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& r : recorder().requests())
            if (!r.loop) out.push_back(r.clip);
        return out;
    }
};
