#pragma once
// Names the character group's objects are found by in "GamePlay" (see gameplay_parts.h for when
// each builder runs).
namespace characters {

// "Enemies/Level05/Sausage1": a level's monsters under its folder, inactive until it begins; their
// waypoints under "Enemies/Level05/Sausage1Patrol/WP0" ...
inline constexpr const char* kEnemiesRoot = "Enemies";
// Templates copied at run time (the blood effect), inactive.
inline constexpr const char* kTemplatesRoot = "CharacterTemplates";
inline constexpr const char* kBloodTemplate = "CharacterTemplates/BloodParticle";
// The story intro's root, carrying SatrtVideoHandler; its Skip button lives on its own canvas.
inline constexpr const char* kIntroRoot = "StoryIntro";
inline constexpr const char* kIntroCanvas = "IntroCanvas";
// The red edges that pulse while a monster chases ("ChaseWarning", a canvas of its own) and the
// object that watches the monsters for it.
inline constexpr const char* kChaseWarning = "ChaseWarning";
inline constexpr const char* kChaseAlert = "ChaseAlert";
// The double door of the house's front doorway that the intro opens and closes.
inline constexpr const char* kFrontDoubleDoor = "FrontDoubleDoor";

// A monster's view of its catch: from the side, a little above, looking at the caught figure.
inline constexpr float kDummyDistance = 1.25f;  // metres in front of the monster

}  // namespace characters
