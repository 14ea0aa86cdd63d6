/*
 * Places a waypoint indicator over a world target each frame and labels it with the player's
 * distance. start() makes the indicator from the prefab; update() then looks up the player,
 * projects the target through the main camera, clamps the result to the window and refreshes the
 * label. IsIndicatorOffTheScreen is a one-way latch: once the player has come close it is set, and
 * update() no longer shows the indicator.
 */
#include "game/level/markers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// On a 1920 pixel wide screen with a half width of 40, x = 2500 becomes 1880 and x = -300 becomes
// 40, so the whole image stays visible.
glm::vec2 Markers::Place(glm::vec2 projected, glm::vec2 screen, glm::vec2 halfSize) {
    auto clampTo = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return {clampTo(projected.x, halfSize.x, screen.x - halfSize.x),
            clampTo(projected.y, halfSize.y, screen.y - halfSize.y)};
}

std::string Markers::DistanceLabel(float metres) { return std::to_string(std::lround(metres)) + "m"; }

bool Markers::PlayersView() {
    const eng::Camera* view = eng::Camera::current();
    return view && view->gameObject().compareTag("MainCamera");
}

void Markers::start() {
    IsIndicatorOffTheScreen = false;
    eng::GameObject* container = eng::engine().find("WayPoint");
    eng::GameObject& copy = eng::engine().instantiate(*WayPointPrefab, container);
    copy.setName(gameObject().name() + "Marker");
    copy.setActive(true);
    WayPoint = &copy;
    Distance = copy.getComponentInChildren<eng::Text>(true);
}

eng::GameObject* Markers::player() {
    eng::Engine& e = eng::engine();
    eng::GameObject* p = Player.get();
    if (!p || !p->activeInHierarchy() || !p->compareTag("Player") || playerFoundAt_ != e.componentsVersion()) {
        Player = e.findWithTag("Player");
        playerFoundAt_ = e.componentsVersion();
    }
    return Player.get();
}

void Markers::update() {
    // Called for its effect on Player, which the distance step further down reads.
    player();
    eng::Camera* camera = eng::Camera::main();
    if (!WayPoint || !camera) return;
    // Only over the player's own view: a cutscene (a catch, a rescue shot) draws through another
    // camera, and an indicator would point from nowhere into it.
    if (!PlayersView()) {
        WayPoint->setActive(false);
        return;
    }

    glm::vec2 half(0.0f);
    if (!pin_) pin_ = WayPoint->getComponentInChildren<eng::Image>(true);
    if (eng::Image* pin = pin_.get()) {
        auto* rt = pin->gameObject().getComponent<eng::RectTransform>();
        // Before the first layout there is no window rectangle yet, so half the authored size
        // stands in.
        half = rt->laidOut() ? rt->windowRect().size() * 0.5f : rt->sizeDelta * 0.5f;
    }
    const glm::vec2 screen(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
    const glm::vec3 target = transform().position();
    const glm::vec3 projected = camera->worldToScreenPoint(target);
    const glm::vec2 at = Place({projected.x, projected.y}, screen, half);

    if (!IsIndicatorOffTheScreen) WayPoint->setActive(projected.z > 0.0f);
    if (auto* rt = WayPoint->getComponent<eng::RectTransform>()) rt->setScreenPosition(at);

    if (!Player) return;
    const float d = glm::distance(target, Player->transform().position());
    if (eng::Text* label = Distance.get()) {
        // Rounded the same way as in DistanceLabel(), so the cached label changes exactly when its
        // number does: 12.4 and 11.6 both keep "12m".
        const long metres = std::lround(d);
        if (metres != labelMetres_) {
            label_ = DistanceLabel(d);
            labelMetres_ = metres;
        }
        if (label->text != label_) label->setText(label_);
    }
    // The latch also stops the setActive() call above from bringing the indicator back next frame.
    if (d < kReachedDistance && !IsIndicatorOffTheScreen) {
        IsIndicatorOffTheScreen = true;
        WayPoint->setActive(false);
    }
}

void Markers::onDisable() {
    if (WayPoint) WayPoint->setActive(false);
}
