/*
 * Runs the hinge motors of a saw and its catch sequence: PreHit turns the blade colliders off,
 * HitDestroyer shows the effect, and Reset undoes both. Going inactive records the game time and
 * each disc's spin; waking turns each disc on by its spin times the time slept. The lists joints
 * and spins share their indices.
 */
#include "stage/CircularSaw.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"

#include <cmath>
#include "stage/StageServices.h"

namespace Project::Game {

void CircularSaw::Awake() {
    for (size_t i = 0; i < joints.size(); ++i) {
        if (!joints[i]) continue;
        Engine::JointMotor2D motor = joints[i]->GetMotor();  // keeps the maximum torque
        motor.motorSpeed = (i % 2 == 0) ? motorSpeed : -motorSpeed;
        joints[i]->SetMotor(motor);
    }
    if (effect) effect->SetActive(false);
}

void CircularSaw::OnDisable() {
    // The discs still turn here (their bodies go after this): how fast each one turns is kept.
    stoppedAt = Engine::Time::time();
    // A missing joint or disc keeps a spin of 0, so the indices still match those of joints.
    spins.assign(joints.size(), 0.0f);
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i])
            if (auto* disc = joints[i]->gameObject()->GetComponent<Engine::Rigidbody2D>()) spins[i] = disc->angularVelocity();
}

void CircularSaw::OnEnable() {
    // A negative time means no stop has been recorded, as on the first enable, so there is nothing
    // to catch up.
    if (stoppedAt < 0) return;
    const double slept = Engine::Time::time() - stoppedAt;
    stoppedAt = -1;
    for (size_t i = 0; i < joints.size() && i < spins.size(); ++i) {
        if (!joints[i]) continue;
        auto* disc = joints[i]->gameObject()->GetComponent<Engine::Rigidbody2D>();
        if (!disc) continue;
        // A disc at 30 degrees that turned at 360 degrees per second and slept 2.25 s comes to 30
        // + 810 = 840, which fmod brings down to 120.
        const double turned = std::fmod(static_cast<double>(disc->rotation()) + spins[i] * slept, 360.0);
        disc->setRotation(static_cast<float>(turned));
    }
}

void CircularSaw::PreHit() {
    caught = true;
    SetCollidersEnabled(false);
    StageServices::PlaySe(GameSe::Shredder);
}

void CircularSaw::HitDestroyer() {
    if (!effect || effect->activeSelf()) return;  // reported every physics step while in the destroyer
    effect->SetActive(true);
    StageServices::RestartParticles(effect.get());
}

void CircularSaw::Reset() {
    caught = false;
    if (effect) effect->SetActive(false);
    SetCollidersEnabled(true);
}

void CircularSaw::SetCollidersEnabled(bool on) {
    for (auto& c : colliders)
        if (c) c->setEnabled(on);
}

}  // namespace Project::Game

using Project::Game::CircularSaw;

REGISTER_COMPONENT(CircularSaw, "CircularSaw") {
    t.Field("motorSpeed", &CircularSaw::motorSpeed);
    t.Field("joints", &CircularSaw::joints);
    t.Field("colliders", &CircularSaw::colliders);
    t.Field("effect", &CircularSaw::effect);
}
