// The car's reactions to its segments' contact reports: saws cut it, lava and destroyers end the life.
#include "car/Car.h"
#include "car/CarInternals.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"

#include <cmath>

namespace Project::Game {

using Engine::Rigidbody2D;
using namespace CarInternals;

// ---------------------------------------------------------------- contacts

void Car::OnHitSaw(CarBody* segment, Rigidbody2D* sawBody) {
    // hitCutter doubles as the guard: once one saw holds the car, reports from other segments or
    // other saws are dropped.
    if (hitCutter || !segment || !sawBody) return;
    auto* saw = sawBody->gameObject()->GetComponentInParent<CircularSaw>();
    if (!saw) {
        Engine::Log::Error("saw blade " + sawBody->gameObject()->Path() + " lies under no CircularSaw");
        return;
    }
    hitCutter = saw;
    ImmediateShorten();
    segment->HitCutter(sawBody);
    saw->PreHit();
}

void Car::OnHitLava(GimmickLava* lava) {
    // The first lava wins; recording it before the reactions keeps a second segment's report from
    // ending the same life twice.
    if (hitLava || !lava) return;
    hitLava = lava;
    lava->HitReaction();
    ImmediateShorten();
    onDestroyed();
}

void Car::OnHitDestroyer(Engine::GameObject*) {
    // A destroyer matters only to a car already held by a saw; otherwise the car passes through it
    // unharmed.
    if (!hitCutter) return;
    hitCutter->HitDestroyer();
    onDestroyed();
}

}  // namespace Project::Game
