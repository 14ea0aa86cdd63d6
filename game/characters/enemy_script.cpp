#include "game/characters/enemy_script.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "game/characters/fallen_monster.h"
#include "game/core/audio_clips_source.h"
#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"

namespace {

constexpr float kNormalPatrolSpeed = 1.0f;
constexpr float kHardPatrolSpeed = 5.0f;
constexpr float kNormalChaseSpeed = 4.0f;
constexpr float kHardChaseSpeed = 8.0f;
constexpr float kNormalCatchDistance = 10.0f;
constexpr float kFirstDecision = 0.3f;
constexpr float kBloodRise = 0.2f;

void playEffect(eng::AudioClipPtr AudioClipsSource::*clip) {
    SoundManager* sound = SoundManager::instance();
    if (sound && AudioClipsSource::Instance) sound->PlayEffect(AudioClipsSource::Instance.get()->*clip);
}

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

}  // namespace

void EnemyScript::bindOperations() {
    bind("SetDestination", &EnemyScript::SetDestination);
    bind("OnDie", &EnemyScript::OnDie);
    bind("EndCutCam", &EnemyScript::EndCutCam);
    bind("ClownDie", &EnemyScript::ClownDie);
}

bool EnemyScript::isLittleSausage() const { return gameObject().name() == kLittleSausageName; }

float EnemyScript::catchDistance() const {
    return hardMode() ? std::max(MinCatchingDis, kHardModeCatchDistance) : MinCatchingDis;
}

bool EnemyScript::hardMode() const { return GameManager::instance && GameManager::instance->ModeSelected != 0; }

void EnemyScript::start() {
    anim = gameObject().getComponent<eng::Animator>();
    enemy = gameObject().getComponent<eng::Rigidbody>();
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    invokeRepeating("SetDestination", kFirstDecision, decisionDelay);
    if (currentState == EnemyStates::Patrolling && agent && !waypoints.empty() && waypoints[currentWaypoint])
        agent->setDestination(waypoints[currentWaypoint]->transform().position());
    if (isLittleSausage()) return;
    if (hardMode()) {
        if (agent) agent->speed = kHardPatrolSpeed;
    } else {
        if (agent) agent->speed = kNormalPatrolSpeed;
        MinCatchingDis = kNormalCatchDistance;
    }
}

void EnemyScript::SetDestination() {
    if (currentState != EnemyStates::Chasing || !agent || !objectToChase) return;
    agent->setDestination(objectToChase->transform().position());
}

void EnemyScript::update() {
    if (!objectToChase) return;
    const glm::vec3 here = transform().position();
    Dis = glm::distance(here, objectToChase->transform().position());
    const bool hard = hardMode();
    if (!check) {
        // Hard mode catches within 6 whatever the catching distance; the band test below still runs
        // this frame.
        if (hard && Dis <= kHardModeCatchDistance) {
            check = true;
            eng::log("Pakra Gaya");
            currentState = EnemyStates::Catch;
            startCatch();
        }
        if (MaxCatchingDis < Dis) {
            if (anim) anim->setTrigger("walk");
            currentState = EnemyStates::Patrolling;
        } else if (Dis < MaxCatchingDis && Dis > MinCatchingDis) {
            currentState = EnemyStates::Chasing;
            if (anim) anim->setTrigger("run");
            if (!isLittleSausage() && agent) agent->speed = hard ? kHardChaseSpeed : kNormalChaseSpeed;
        } else if (Dis <= MinCatchingDis) {
            eng::log(std::string("Pakra Gaya Check K bahir") + (check ? "True" : "False"));
            if (!check) {
                check = true;
                eng::log("Pakra Gaya");
                currentState = EnemyStates::Catch;
                startCatch();
            }
        }
        if (currentState == EnemyStates::Patrolling) patrol();
        // A hard-mode catch puts the enemy in the chase band in the same frame; its "run" would
        // otherwise fire after "Catch" and hide the grab.
        if (check && catchPlayed_ && anim) anim->resetTrigger("run");
    }
    if (DieCheck && agent) {
        // So much per 1/60 s of scaled game time: the same at any frame rate, crawling while paused.
        agent->baseOffset -= kSinkPerTick * eng::time().deltaTime * 60.0f;
    }
}

void EnemyScript::patrol() {
    if (waypoints.empty()) return;
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    const eng::GameObject* target = waypoints[currentWaypoint].get();
    if (!target) return;
    if (glm::distance(transform().position(), target->transform().position()) <= kWaypointReach) {
        ++currentWaypoint;
        if (currentWaypoint == static_cast<int>(waypoints.size())) {
            currentWaypoint = 0;
            eng::log("0");
        }
        target = waypoints[currentWaypoint].get();
        if (!target) return;
    }
    if (agent) agent->setDestination(target->transform().position());
}

void EnemyScript::startCatch() {
    // One outcome a level: no cutscene when the level is already won or lost, or another
    // enemy's catch is playing.
    const bool decided = UIManager::instance && UIManager::instance->outcomeDecided();
    if (decided || (catching_ && catching_.get() != this)) {
        eng::log("[Enemy] " + gameObject().name() + ": catch ignored, the level's outcome is already decided");
        if (agent) agent->setDestination(transform().position());
        return;
    }
    catching_ = this;
    catchPlayed_ = true;
    startRoutine(WaitToEnd());
}

eng::Routine EnemyScript::WaitToEnd() {
    GamePlayHandler* level = GamePlayHandler::instance.get();
    if (level) {
        setActive(level->Player, false);
        if (eng::Canvas* controls = level->controlsCanvas()) controls->setEnabled(false);
    }
    // The HUD goes too: its buttons (the gun's fire among them) have nothing to do in a cutscene.
    if (UIManager* ui = UIManager::instance.get())
        if (eng::Canvas* hud = ui->hudCanvas()) hud->setEnabled(false);
    setActive(DeadCam, true);
    if (agent) {
        agent->setDestination(transform().position());
        // Halt on the spot: a monster running in would otherwise overshoot, turn back and swing the
        // cutscene camera (its child) round.
        agent->stop();
        agent->resume();
    }
    if (level) setActive(level->PlayerCamera, false);
    if (enemy) enemy->setConstraints(eng::FreezeAll);
    if (anim) anim->setTrigger("Catch");
    playEffect(&AudioClipsSource::EvilLaugh);
    setActive(DummyPlayer, true);
    co_await eng::waitRealtime(0.01f);
    co_await WaitFormagic();
}

eng::Routine EnemyScript::WaitFormagic() {
    co_await eng::wait(2.0f);
    setActive(MagicParticle, true);
    playEffect(&AudioClipsSource::MagicSound);
    setActive(DummyPlayer, false);
    setActive(HotDog, true);
    invoke("EndCutCam", 2.0f);
}

void EnemyScript::EndCutCam() {
    if (UIManager::instance) UIManager::instance->OpenLevelFail();
}

void EnemyScript::OnDie() {
    // Two shots in one frame reach a dying enemy twice; it dies and is counted once.
    if (dead_) return;
    // A caught player is a hot dog in the making: no shot lands while a catch plays, or the level
    // would be left with no one to end it.
    if (catching_) {
        eng::log("[Enemy] " + gameObject().name() + ": not killed, a catch is under way");
        return;
    }
    dead_ = true;
    if (agent) agent->stop();
    if (agent) {
        if (auto* a = agent->gameObject().getComponent<eng::Animator>()) a->setEnabled(false);
    }
    if (enemy) {
        enemy->setAngularDrag(0.0f);
        enemy->setVelocity(glm::vec3(0.0f));
        enemy->setAngularVelocity(glm::vec3(0.0f));
    }
    if (BloodParticle) {
        eng::GameObject& blood = eng::engine().instantiate(*BloodParticle);
        blood.transform().setPosition(transform().position() + glm::vec3(0.0f, kBloodRise, 0.0f));
        blood.transform().setRotation(transform().rotation());
        blood.setActive(true);
    }
    playEffect(&AudioClipsSource::death);
    // The hit shows: the figure is knocked over before it goes.
    if (const eng::GameObject* figure = gameObject().find(kFigureName)) {
        const glm::vec3 shooter = objectToChase ? objectToChase->transform().position() : transform().position();
        FallenMonster::leave(gameObject(), *figure, shooter);
    }
    eng::destroy(&gameObject());
    if (GamePlayHandler::instance) GamePlayHandler::instance->OnSausageDie();
}

void EnemyScript::ClownDie() {
    if (anim) anim->setBool("die", true);
    startRoutine(clowndie());
}

eng::Routine EnemyScript::clowndie() { co_await eng::wait(2.0f); }

eng::Routine EnemyScript::Dead() { co_await eng::wait(2.0f); }

void EnemyScript::onCollisionEnter(eng::GameObject& other) {
    if (!other.compareTag("Player") || !objectToChase) return;
    if (eng::GameObject* first = objectToChase->child(0)) first->setActive(false);
    if (eng::GameObject* second = objectToChase->child(1)) second->setActive(true);
    startRoutine(Dead());
}
