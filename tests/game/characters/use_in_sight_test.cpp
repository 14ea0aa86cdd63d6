// Nothing is used through a wall: a spot's, the van's or a door's button answers only a player on
// the thing's side of the walls with nothing solid between its eye and the thing, and comes and
// goes as that line clears and blocks; `goto` leads to such a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/house/house_layout.h"
#include "engine/controls/player_controls.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "game/puzzles/open_door.h"
#include "game/puzzles/search_spots.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

constexpr int kRescueLevel = 2;

struct House {
    explicit House(int level = kRescueLevel) {
        eng::installPlayerControls(w.engine);  // goto, as the program has it
        w.begin(level);
        for (const auto& m : GamePlayHandler::instance->current().Sausages) m->setActive(false);
        marker = &w.engine.scenes().activeScene()->create("WalkTarget");
    }
    eng::CommandResult go(const std::string& name) { return w.drive.run({"goto", name, "40"}); }
    eng::CommandResult walkTo(glm::vec3 at) {
        marker->transform().setPosition(at);
        return go("WalkTarget");
    }
    glm::vec3 at() { return w.player().transform().position(); }
    // A solid box standing on the floor at `where`: a wardrobe pushed in the way.
    eng::GameObject& wardrobe(glm::vec3 where, glm::vec3 size) {
        auto& go = w.engine.scenes().activeScene()->create("Wardrobe");
        go.transform().setPosition(where + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
        go.addComponent<eng::BoxCollider>().size = size;
        return go;
    }
    GamePlayWorld w;
    eng::GameObject* marker = nullptr;
};

// Degrees between two rotations.
float degreesApart(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs((a * glm::inverse(b)).w))));
}

bool shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject().activeInHierarchy(); }

struct Spot {
    const char* gotoName;
    const char* spotPath;
    house::Area room;
};

}  // namespace

TEST(UseInSight, GotoLeadsIntoTheSpotsRoomWhereItsButtonShowsAndWorks) {
    const Spot spots[] = {
        {"Furniture/Bed/Pillow", "Furniture/Bed", house::kBedroom},
        {"Furniture/Bed", "Furniture/Bed", house::kBedroom},
        {"Furniture/Drawers", "Furniture/Drawers", house::kLivingRoom},
        {"Furniture/Fridge", "Furniture/Fridge", house::kKitchen},
        {"Furniture/CupBoard", "Furniture/CupBoard", house::kKitchen},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.gotoName);
        House h;
        const eng::CommandResult r = h.go(s.gotoName);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(s.room.contains(h.at())) << "ended at (" << h.at().x << ", " << h.at().z << ")";
        h.w.frames(2);
        eng::GameObject& spot = *h.w.object(s.spotPath);
        eng::Ref<eng::Button> button;
        if (auto* p = spot.getComponent<RemovePillow>()) button = p->RemovePillowBtn;
        if (auto* d = spot.getComponent<openDraw>()) button = d->OpenDrawBtn;
        if (auto* f = spot.getComponent<openFidgeDoor>()) button = f->OpenFridgeBtn;
        if (auto* c = spot.getComponent<OpenCupBoardDoor>()) button = c->OpenCupBoardDoorBtn;
        EXPECT_TRUE(shown(button));
    }
}

TEST(UseInSight, TheBedsButtonNeverShowsOutsideTheBedroomsWall) {
    House h;
    auto* bed = h.w.object("Furniture/Bed")->getComponent<RemovePillow>();
    // Along the outside of the west wall, past the bed's head, where its volume once reached.
    for (float dz : {-2.0f, 0.0f, 2.0f}) {
        const eng::CommandResult r = h.walkTo({house::kWest - 0.6f, 0.0f, house::kBedSpot.z + dz});
        ASSERT_TRUE(r.ok) << r.error;
        h.w.frames(3);
        EXPECT_FALSE(shown(bed->RemovePillowBtn)) << "at (" << h.at().x << ", " << h.at().z << ")";
    }
    EXPECT_FALSE(h.w.drive.press("RemovePillow.OnPillowRemoveClick").ok);
}

TEST(UseInSight, ASpotsButtonGoesWhileSomethingStandsInTheWayAndComesBack) {
    House h;
    ASSERT_TRUE(h.go("Furniture/Bed").ok);
    h.w.frames(2);
    auto* bed = h.w.object("Furniture/Bed")->getComponent<RemovePillow>();
    ASSERT_TRUE(shown(bed->RemovePillowBtn));
    // Half way from the eye to the bed.
    const glm::vec3 between = (h.at() + h.w.object("Furniture/Bed")->transform().position()) * 0.5f;
    eng::GameObject& wardrobe = h.wardrobe(between, {0.6f, 2.4f, 0.6f});
    h.w.frames(2);
    EXPECT_FALSE(shown(bed->RemovePillowBtn));
    wardrobe.setActive(false);
    h.w.frames(2);
    EXPECT_TRUE(shown(bed->RemovePillowBtn));
}

TEST(UseInSight, ADoorOpensOnlyOnceItsDoorwayIsInSight) {
    House h;
    eng::GameObject& bedroomDoor = *h.w.object("Doors/BedroomDoor");
    auto* door = bedroomDoor.getComponent<OpenDoor>();
    const glm::quat shut = door->Door->transform().localRotation();
    // In the hall by the bedroom door, a wardrobe between the player and the doorway.
    const glm::vec3 stand = house::kBedroomDoor.center + glm::vec3(2.0f, 0.0f, 0.0f);
    eng::GameObject& wardrobe =
        h.wardrobe(house::kBedroomDoor.center + glm::vec3(1.0f, 0.0f, 0.0f), {0.4f, 2.6f, 1.6f});
    h.w.player().transform().setPosition(stand);
    h.w.seconds(1.0);
    EXPECT_LT(degreesApart(door->Door->transform().localRotation(), shut), 1.0f) << "shut";
    wardrobe.setActive(false);
    h.w.seconds(1.0);
    EXPECT_GT(degreesApart(door->Door->transform().localRotation(), shut), 80.0f) << "open once in sight";
}

namespace {

// The room of a floor point, or -1 outdoors; -2 within a wall's thickness of a house wall line.
int roomOf(glm::vec2 p) {
    const house::Area rooms[] = {house::kLivingRoom, house::kBedroom, house::kKitchen, house::kStudy, house::kHall};
    const float half = house::kWallThickness * 0.5f;
    for (int i = 0; i < 5; ++i) {
        const house::Area& a = rooms[i];
        if (p.x > a.min.x + half && p.x < a.max.x - half && p.y > a.min.y + half && p.y < a.max.y - half) return i;
    }
    const house::Area& h = house::kHouse;
    if (p.x < h.min.x - half || p.x > h.max.x + half || p.y < h.min.y - half || p.y > h.max.y + half) return -1;
    return -2;
}

}  // namespace

TEST(UseInSight, NoVolumeOfASpotTheVanOrTheCaptiveReachesThroughAWall) {
    House h;
    const char* volumes[] = {"Furniture/Bed",       "Furniture/Drawers",  "Furniture/Fridge", "Furniture/CupBoard",
                             "Furniture/WoodenBox", "Furniture/Drawers2", "SausageVan",       "SausageVan/HotDog"};
    for (const char* path : volumes) {
        eng::GameObject& go = *h.w.object(path);
        for (const eng::BoxCollider* box : go.getComponents<eng::BoxCollider>()) {
            if (!box->isTrigger) continue;
            const glm::vec3 half = glm::vec3(box->size) * 0.5f;
            std::set<int> rooms;
            for (float x = -1.0f; x <= 1.0f; x += 0.1f)
                for (float z = -1.0f; z <= 1.0f; z += 0.1f) {
                    const glm::vec3 w =
                        go.transform().transformPoint(glm::vec3(box->center) + half * glm::vec3(x, -1.0f, z));
                    if (const int r = roomOf({w.x, w.z}); r != -2) rooms.insert(r);
                }
            EXPECT_EQ(rooms.size(), 1u) << path << "'s volume lies on both sides of a wall";
        }
    }
}

TEST(UseInSight, TheRadioIsNotSwitchedOnThroughAWindow) {
    House h(1);
    // Outside by the front wall, the radio in the living room in line through the front window,
    // within reach of the sight.
    h.w.player().transform().setPosition({-4.45f, 0.0f, 0.5f});
    h.w.frames(2);
    ASSERT_TRUE(h.w.drive.run("aim Interactables/Radio").ok);
    h.w.frames(2);
    EXPECT_FALSE(UIManager::instance->InteractableBtn->activeSelf());
    EXPECT_FALSE(h.w.drive.press("PlayerManager.OnInteractableButton").ok);
    // Indoors in front of it, it is used.
    ASSERT_TRUE(h.go("Interactables/Radio").ok);
    ASSERT_TRUE(h.w.drive.run("aim Interactables/Radio").ok);
    h.w.frames(2);
    EXPECT_TRUE(h.w.drive.press("PlayerManager.OnInteractableButton").ok);
}
