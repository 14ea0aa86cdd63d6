#pragma once
// The player's hands: every frame a sight ray from the middle of the view decides what the player
// can use or shoot (the cross-hair turns red on it, the interact button shows for usable things);
// the gun, shoot and interact buttons act on it. Every shot of the drawn gun is heard and seen: the
// weapon's sound, its muzzle flash, a tracer or a rocket flying to where the barrel points, and an
// impact where it lands. Also drives running from the run control.
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class PlayerManager : public eng::Component {
    ENG_COMPONENT(PlayerManager)
public:
    static constexpr float kDrawnRange = 300.0f;
    static constexpr float kHolsteredRange = 5.0f;

    float RaycastRange = 10.0f;        // metres; 300 while the gun is drawn, 5 once holstered
    eng::Ref<eng::GameObject> GunCam;  // the gun view, active exactly while the gun is drawn
    bool IsGun = false;
    eng::Ref<eng::GameObject> Pickable;         // the object in sight: tagged "Pickable", "Enemy" or "Van"
    eng::Ref<eng::GameObject> M4;               // the rifle, on levels whose gun is the rifle
    eng::Ref<eng::GameObject> Rocket;           // the rocket launcher, on the others
    eng::Ref<eng::Camera> Cam;                  // the main camera, taken at start
    eng::Ref<eng::ParticleSystem> muzzleFlash;  // at the rifle's muzzle
    eng::Ref<eng::ParticleSystem> rocketFlash;  // at the launcher's mouth
    eng::Ref<eng::GameObject> Tracer;           // template of the rifle's round in flight
    eng::Ref<eng::GameObject> RocketRound;      // template of the rocket in flight

    void GunButtonClick();
    void ShootButtonClick();
    void OnInteractableButton();
    void Run();
    // One cast of the sight ray; update() runs it every frame after Run().
    void SightRay();
    // The drawn gun goes off at whatever the middle of the view is on, in range or not.
    void Fire();

    void start() override;
    void update() override;

protected:
    void bindOperations() override;
};
