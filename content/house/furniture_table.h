#pragma once
// The furniture as data: content/furniture.json (built into the program; a furniture.json in the
// data directory is used instead) lists every piece with its kind, room, floor position and yaw,
// and the search spot or usable thing it carries with that one's trigger box. The art of each kind
// stays in house_props.cpp; where a piece stands and what it carries comes from here. Reading
// checks every entry; the first fault stops the reading with one line that names the file, the
// piece, the field and what is wrong.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/house/house_data.h"

namespace house {

// The search spots of the code chain, one piece carrying each.
enum class SpotKind { Pillow, Drawer, FridgeDoor, CupboardDoor, WoodenBoxLids, SecondDrawer };
inline constexpr SpotKind kSpotKinds[] = {SpotKind::Pillow,       SpotKind::Drawer,        SpotKind::FridgeDoor,
                                          SpotKind::CupboardDoor, SpotKind::WoodenBoxLids, SpotKind::SecondDrawer};
// The things a level asks the player to use.
enum class UsableKind { Radio, FuseBox };
inline constexpr UsableKind kUsableKinds[] = {UsableKind::Radio, UsableKind::FuseBox};

const char* spotName(SpotKind k);      // "pillow"
const char* usableName(UsableKind k);  // "radio"

// A box in the frame of the piece that carries it (metres, the piece's front along its +Z).
struct TriggerBox {
    glm::dvec3 centre{0.0}, size{0.0};
};

struct CarriedSpot {
    SpotKind kind;
    TriggerBox trigger;  // where the player walks in to open it
};

struct CarriedUsable {
    UsableKind kind;
    glm::dvec3 at{0.0};  // where the thing stands, in the piece's frame
    TriggerBox trigger;  // the solid box the player's sight ray finds, in the piece's frame
};

struct FurniturePiece {
    std::string name;  // the object's name under "Furniture"
    std::string kind;  // which builder makes it ("bed")
    std::string room;  // "Bedroom"
    glm::dvec3 position{0.0};
    double yaw = 0.0;  // degrees about Y
    // What some kinds take for their look.
    std::vector<glm::vec4> colours;
    float scale = 1.0f;
    glm::vec2 size{0.0f};
    std::optional<CarriedSpot> spot;
    std::optional<CarriedUsable> usable;

    // A point given in this piece's frame, in the world (worked out in double precision, so a
    // thing placed on a piece lands on the same float the level designer would have typed).
    glm::vec3 toWorld(glm::dvec3 local) const;
    glm::vec3 floatPosition() const { return glm::vec3(position); }
};

struct FurnitureTable {
    std::vector<FurniturePiece> pieces;
    const FurniturePiece* carrying(SpotKind k) const;
    const FurniturePiece* carrying(UsableKind k) const;
};

// What a kind of furniture takes from its entry besides the common fields.
struct FurnitureKindLook {
    const char* kind;
    int colours = 0;  // how many [r, g, b] colours "colours" must hold (0: the field is not taken)
    bool scale = false;
    bool size = false;
};
// Every kind the furniture builder knows (house_props.cpp).
const std::vector<FurnitureKindLook>& furnitureKinds();

// The pieces of `jsonText` for the house and yard of `where` (a piece names one of its rooms, or
// the yard, and stands in it), or nothing with `error` set to the line naming the first fault.
std::optional<FurnitureTable> readFurnitureTable(const std::string& jsonText, const HouseData& where,
                                                 std::string& error);

// The table built into the program, for the built-in house.
const std::string& builtInFurnitureText();
const FurnitureTable& builtInFurniture();

}  // namespace house
