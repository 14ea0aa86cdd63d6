#pragma once
// The "GamePlay" scene is put together by three groups of builders, each in its own files:
//   level      — house shell, yard, player rig, HUD and panels, the level table (gameplay_scene.cpp,
//                house_*.cpp, level_*.cpp)
//   puzzles    — furniture with the search spots and papers, the sausage van with its keypad lock,
//                the house doors, interactables, the gun view, the puzzle HUD (puzzle_*.cpp)
//   characters — monsters and their patrols, companions, walkers, the catch cutscene, the story
//                intro (character_*.cpp)
// The recipe in gameplay_scene.cpp runs them as loading steps in the order below. The wire steps
// run last, when every object exists, and fill the level components' fields (found in the scene
// by type) that point at their group's objects.
#include "engine/scene/scene.h"

namespace gameplay {

// After the house shell, before the navigation mesh: furniture, search spots, papers, the sausage
// van, doors, interactables.
void buildPuzzleProps(eng::Scene& s);
// After the navigation mesh and the player: monsters with their patrol waypoints, companions,
// walkers, the catch cutscene's objects.
void buildCharacters(eng::Scene& s);
// The story intro's staged objects and cameras, and the object that carries the level set-up's
// activation at the intro's end.
void buildStoryIntro(eng::Scene& s);
// After the level HUD: the keypad panel, the paper pictures, the interact, shoot, gun and rescue
// buttons, the find-the-key picture, and the gun view under the player's camera.
void buildPuzzleHud(eng::Scene& s);
// Last: fill the puzzle and character fields of GamePlayHandler, UIManager and the rest.
void wirePuzzles(eng::Scene& s);
void wireCharacters(eng::Scene& s);

}  // namespace gameplay
