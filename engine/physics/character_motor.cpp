#include "engine/physics/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

// Gives a dynamic body the capsule walks into the capsule's speed into it.
void push(PhysicsEntry* e, glm::vec3 normal, glm::vec3 move, float dt) {
    if (!e || e->type != PhysicsEntry::Type::Dynamic || dt <= 0.0f) return;
    auto* body = btRigidBody::upcast(e->bullet.get());
    glm::vec3 into = -normal;
    float speed = glm::dot(move, into) / dt;
    float current = glm::dot(toGlm(body->getLinearVelocity()), into);
    if (speed <= current) return;
    body->activate(true);
    body->setLinearVelocity(body->getLinearVelocity() + toBt(into * (speed - current)));
}

}  // namespace

CharacterMoveResult CharacterMotor::move(CharacterCapsule& cap, glm::vec3 delta, float dt) {
    PhysicsWorld::Impl& impl = world_.impl();
    Transform& tr = cap.transform();
    CharacterMoveResult res;
    PhysicsEntry* self = cap.isActiveAndEnabled() ? impl.entryFor(cap) : nullptr;
    if (!self) {  // not in the world (disabled): nothing to collide with
        tr.setPosition(tr.position() + delta);
        res.position = tr.position();
        return res;
    }
    const auto& shape = static_cast<const btConvexShape&>(*self->shape);
    const float skin = std::max(cap.skinWidth, 0.001f);
    const float step = std::max(cap.stepOffset, 0.0f);
    const float minWalkY = std::cos(glm::radians(std::clamp(cap.slopeLimit, 0.0f, 89.9f)));
    const float halfHeight = std::max(cap.height * 0.5f, cap.radius);
    glm::vec3 c = tr.position() + cap.center;
    const float feetBefore = c.y - halfHeight;

    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < kRecoverIterations; ++i) {
        glm::vec3 out = impl.deepestPenetration(*self, c);
        if (glm::length(out) < 1e-4f) break;
        c += out + glm::normalize(out) * skin * 0.5f;
    }

    const glm::vec3 horizontal(delta.x, 0.0f, delta.z);
    const float rise = std::max(delta.y, 0.0f), fall = std::max(-delta.y, 0.0f);
    const bool wasGrounded = cap.grounded_;

    // 1. Up: by the step height (so small steps pass below) and by any upward part of the move.
    const float stepLift = (glm::length(horizontal) > 1e-6f && wasGrounded) ? step : 0.0f;
    float lifted = 0.0f;
    if (stepLift + rise > 0.0f) {
        const float want = stepLift + rise;
        auto h = impl.sweep(shape, *self, c, c + kUp * want);
        lifted = h.hit ? std::max(h.fraction * want - skin, 0.0f) : want;
        if (h.hit && rise > 0.0f && lifted < stepLift + rise - skin) res.hitAbove = true;
        c += kUp * lifted;
    }
    const float giveBack = std::max(lifted - rise, 0.0f);

    // 2. Along: slide along walls; walkable slopes are followed, steeper faces act as walls.
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-6f; ++i) {
        const float len = glm::length(remaining);
        auto h = impl.sweep(shape, *self, c, c + remaining);
        if (!h.hit) {
            c += remaining;
            break;
        }
        const float moved = std::max(h.fraction * len - skin, 0.0f);
        c += remaining / len * moved;
        push(h.entry, h.normal, remaining, dt);
        glm::vec3 n = h.normal;
        if (n.y < minWalkY) {
            res.hitSides = true;
            n.y = 0.0f;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        remaining = remaining / len * (len - moved);
        remaining -= glm::dot(remaining, n) * n;
        if (glm::dot(remaining, horizontal) <= 0.0f) break;  // a corner: do not turn back
    }

    // 3. Down: give the lift back, fall by the downward part, and when on the ground follow it
    //    down steps and slopes up to the step height.
    const float snap = (wasGrounded && delta.y <= 0.0f) ? step : 0.0f;
    const float settle = giveBack + fall;
    const float want = settle + snap;
    bool grounded = false;
    if (want > 0.0f) {
        auto h = impl.sweep(shape, *self, c, c - kUp * want);
        if (!h.hit) {
            c -= kUp * settle;
        } else {
            const float d = h.fraction * want;
            bool walkable = h.normal.y >= minWalkY;
            if (!walkable && h.point.y - feetBefore <= step + skin) {
                // The edge of a step: walkable when the top just beyond the edge is.
                glm::vec3 outward = h.point - (c - kUp * d);
                outward.y = 0.0f;
                if (glm::length(outward) > 1e-4f) {
                    glm::vec3 probe = h.point + glm::normalize(outward) * 0.02f + kUp * 0.05f;
                    RaycastHit top;
                    walkable =
                        world_.raycast(probe, -kUp, 0.1f, top, PhysicsWorld::kAllLayers) && top.normal.y >= minWalkY;
                } else {
                    walkable = true;
                }
            }
            if (walkable) {
                c -= kUp * std::max(d - skin, 0.0f);
                grounded = true;
            } else if (d <= settle) {
                // A steep face: come down onto it, then slide down it with what is left.
                c -= kUp * std::max(d - skin, 0.0f);
                glm::vec3 rest = -kUp * (settle - d);
                rest -= glm::dot(rest, h.normal) * h.normal;
                if (glm::length(rest) > 1e-6f) {
                    auto h2 = impl.sweep(shape, *self, c, c + rest);
                    float len = glm::length(rest);
                    c += rest / len * (h2.hit ? std::max(h2.fraction * len - skin, 0.0f) : len);
                }
            } else {
                c -= kUp * settle;
            }
        }
    } else {
        // Moving straight up or standing in the air: ground only if touching it now.
        auto h = impl.sweep(shape, *self, c, c - kUp * (skin * 2.0f));
        grounded = h.hit && h.normal.y >= minWalkY && delta.y <= 0.0f;
    }

    cap.grounded_ = grounded;
    const glm::vec3 pos = c - cap.center;
    tr.setPosition(pos);
    self->position = tr.position();
    self->bullet->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(self->position + cap.center)));
    impl.world.updateSingleAabb(self->bullet.get());
    res.position = self->position;
    res.grounded = grounded;
    return res;
}

}  // namespace eng
