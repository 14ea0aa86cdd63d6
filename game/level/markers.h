#pragma once
// Markers: an on-screen waypoint for the object it sits on. The indicator (a copy of
// WayPointPrefab under the "WayPoint" container) sits over the target while it is in view,
// pinned to the screen's edge while it is off to a side, and hidden while it is behind the view;
// it is labelled with the distance in metres. Once the player has come within a metre of the
// target the indicator is gone for good, and it is never drawn over a cutscene. Other components
// switch a marker by enabling or disabling this component.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Markers : public eng::Component {
    ENG_COMPONENT(Markers)
public:
    static constexpr float kReachedDistance = 1.0f;  // metres

    eng::Ref<eng::GameObject> WayPointPrefab;  // an image (the pin) with a text (the distance) below
    eng::Ref<eng::GameObject> WayPoint;        // this marker's own indicator, made at start
    eng::Ref<eng::Text> Distance;
    bool IsIndicatorOffTheScreen = false;

    // Where the indicator goes for a target projected to (sx, sy) pixels from the bottom-left on a
    // W x H screen, the indicator's image being 2hw x 2hh pixels: clamped inside the edges.
    static glm::vec2 Place(glm::vec2 projected, glm::vec2 screen, glm::vec2 halfSize);
    // The distance label: whole metres, rounded, then "m".
    static std::string DistanceLabel(float metres);
    // Whether the frame is drawn through the player's camera (tagged "MainCamera"), not a cutscene's.
    static bool PlayersView();

    void start() override;
    void update() override;
    void onDisable() override;

private:
    // The object tagged "Player": found again once it is gone, inactive or retagged, or when the
    // engine's components have changed since it was found.
    eng::GameObject* player();

    eng::Ref<eng::GameObject> Player;
    unsigned long long playerFoundAt_ = 0;

    // The indicator's pin, found once; the distance label, made again only when the whole metres
    // shown change.
    eng::Ref<eng::Image> pin_;
    std::string label_;
    long labelMetres_ = -1;
};
