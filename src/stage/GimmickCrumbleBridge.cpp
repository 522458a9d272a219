/*
 * Takes each plank from Solid through Cracking and Falling to Gone. A CrumblePlank on the plank's
 * object reports the car to Touch, which starts a timer that ends in Fall; Fall drops the plank
 * and starts a second timer that hides it. The field due holds the game time at which the present
 * state ends, so a waking bridge can work out what happened meanwhile. Respawn brings planks back
 * from whatever state they are in. The lists states and planks share their indices.
 */
#include "stage/GimmickCrumbleBridge.h"

#include "art/PlankArt.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "stage/StageServices.h"

#include <algorithm>

namespace Project::Game {

using Engine::Rigidbody2D;
using MyLib::BehaviourTimers;

namespace {
void SetCollidersEnabled(Engine::GameObject* go, bool on) {
    for (auto* c : go->GetComponentsInChildren<Engine::Collider2D>(true)) c->setEnabled(on);
}
}  // namespace

void GimmickCrumbleBridge::Awake() {
    // Missing planks get an entry too, so that an index means the same plank in both lists.
    states.assign(planks.size(), Plank{});
    for (size_t i = 0; i < planks.size(); ++i) {
        Rigidbody2D* body = planks[i].get();
        if (!body) {
            Engine::Log::Error("GimmickCrumbleBridge \"" + gameObject()->Path() + "\": plank " + std::to_string(i) +
                               " is missing");
            continue;
        }
        // Gravity does not pull a kinematic body, so the plank stays in place until Fall makes it
        // dynamic.
        if (body->bodyType != Engine::RigidbodyType2D::Kinematic) body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        // The resting pose is taken before anything can move the plank; Respawn puts it back
        // there.
        states[i].position = body->position();
        states[i].rotation = body->rotation();
        auto* ear = body->gameObject()->GetComponent<CrumblePlank>();
        if (!ear) ear = body->gameObject()->AddComponent<CrumblePlank>();
        ear->bridge = this;
        ear->index = i;
    }
}

void GimmickCrumbleBridge::Touch(size_t index) {
    // Only a solid plank reacts, so more touches while it cracks do not put off its fall.
    if (index >= states.size() || states[index].state != PlankState::Solid) return;
    states[index].state = PlankState::Cracking;
    SetArtCracking(index, true);
    states[index].due = Engine::Time::time() + crumbleDelay;
    StartTimer(index);
}

// Replaces the plank's timer with one for the time left until due: with due at 10 and the time at
// 9.4 it waits 0.6 s, and an overdue plank waits 0. The state picks what follows the wait; for
// Solid and Gone the old timer is stopped and none is started.
void GimmickCrumbleBridge::StartTimer(size_t index) {
    Plank& plank = states[index];
    BehaviourTimers::SafeStopRoutine(this, plank.timer);
    const float left = static_cast<float>(std::max(0.0, plank.due - Engine::Time::time()));
    if (plank.state == PlankState::Cracking) {
        plank.timer = BehaviourTimers::CallWaitForSeconds(this, left, [this, index] { Fall(index); });
    } else if (plank.state == PlankState::Falling) {
        plank.timer = BehaviourTimers::CallWaitForSeconds(this, left, [this, index] {
            states[index].state = PlankState::Gone;
            if (Rigidbody2D* b = planks[index].get()) b->gameObject()->SetActive(false);
        });
    }
}

void GimmickCrumbleBridge::OnDisable() { stopped = true; }

void GimmickCrumbleBridge::OnEnable() {
    if (!stopped) return;
    stopped = false;
    const double now = Engine::Time::time();
    for (size_t i = 0; i < states.size(); ++i) {
        Plank& plank = states[i];
        // Both steps can come due in one sleep. With due at 10 and a fallTime of 2, waking at 11
        // drops the plank now and leaves it falling until 12, while waking at 13 goes straight on
        // to Gone.
        if (plank.state == PlankState::Cracking && now >= plank.due) {
            const double fellAt = plank.due;
            Fall(i, true);
            // Fall has counted fallTime from now, so due is set again from the moment the plank
            // would have fallen; StartTimer below then replaces the timer that Fall started.
            plank.due = fellAt + fallTime;
        }
        if (plank.state == PlankState::Falling && now >= plank.due) {
            BehaviourTimers::SafeStopRoutine(this, plank.timer);
            plank.state = PlankState::Gone;
            if (Rigidbody2D* b = planks[i].get()) b->gameObject()->SetActive(false);
            continue;
        }
        StartTimer(i);
    }
}

void GimmickCrumbleBridge::Fall(size_t index, bool late) {
    Rigidbody2D* body = planks[index].get();
    if (!body || states[index].state != PlankState::Cracking) return;
    states[index].state = PlankState::Falling;
    SetCollidersEnabled(body->gameObject(), false);  // the car drops through at once
    body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(1);
    body->setVelocity({0, -1});
    // Neighbouring planks spin in opposite directions as they drop.
    body->setAngularVelocity(index % 2 == 0 ? 70.0f : -70.0f);
    SetArtCracking(index, false);
    const double now = Engine::Time::time();
    // Planks going together crack once; one that fell while nobody was near falls without a sound.
    if (!late && now - lastCrack > 0.15) StageServices::PlaySe(GameSe::Crumble);
    // Set even when no sound was played, so a chain of close falls sounds once: after a crack at 0
    // s, falls at 0.1 and 0.2 s are both silent, each being 0.1 s after the one before.
    lastCrack = now;
    states[index].due = now + fallTime;
    StartTimer(index);
}

void GimmickCrumbleBridge::Respawn() {
    for (size_t i = 0; i < states.size(); ++i) {
        // Stopped before the plank is restored; a wait left over from Falling would otherwise mark
        // it Gone and hide it again.
        BehaviourTimers::SafeStopRoutine(this, states[i].timer);
        states[i].state = PlankState::Solid;
        Rigidbody2D* body = planks[i].get();
        if (!body) continue;
        body->gameObject()->SetActive(true);
        body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        // A kinematic body still moves by its velocity, so the speed and spin left from the fall
        // must be cleared or the restored plank would drift away.
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->setPosition(states[i].position);
        body->setRotation(states[i].rotation);
        SetCollidersEnabled(body->gameObject(), true);
        SetArtCracking(i, false);
    }
}

GimmickCrumbleBridge::PlankState GimmickCrumbleBridge::StateOf(size_t index) const {
    // An index outside the list reads as Gone.
    return index < states.size() ? states[index].state : PlankState::Gone;
}

void GimmickCrumbleBridge::SetArtCracking(size_t index, bool on) {
    Rigidbody2D* body = planks[index].get();
    if (!body) return;
    for (auto* art : body->gameObject()->GetComponentsInChildren<Art::PlankArt>(true)) art->SetCracking(on);
}

void CrumblePlank::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    // Touches by anything but the car are ignored. The bridge and index used here are filled in by
    // the bridge's Awake.
    if (bridge && StageGimmick::CarRootOf(collision.gameObject)) bridge->Touch(index);
}

}  // namespace Project::Game

using Project::Game::CrumblePlank;
using Project::Game::GimmickCrumbleBridge;

REGISTER_COMPONENT(GimmickCrumbleBridge, "GimmickCrumbleBridge") {
    t.Field("crumbleDelay", &GimmickCrumbleBridge::crumbleDelay, Engine::AboveAndAtMost(0, 10));
    t.Field("fallTime", &GimmickCrumbleBridge::fallTime, Engine::AboveAndAtMost(0, 10));
    t.Field("planks", &GimmickCrumbleBridge::planks);
}
// No fields are registered, because the bridge sets both values itself when it adds or finds this
// component.
REGISTER_COMPONENT(CrumblePlank, "CrumblePlank") {}
