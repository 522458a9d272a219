#include "car/Car.h"
#include "car/CarInternals.h"

#include "engine/app/EventLog.h"

#include "car/StretchSpline.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/time/Time.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"

#include <algorithm>
#include <cmath>

// Where the car's work lives: this file has its properties, creation, play states, body operations
// and the per-frame hooks; CarStretch.cpp the geometry of a stroke and the lengthening along it;
// CarShrink.cpp the shortening back to a whole car; CarDrive.cpp the power-up on slopes;
// CarAir.cpp the attitude correction in the air; CarContacts.cpp the reactions to saws, lava and
// destroyers.

namespace Project::Game {

using Engine::Rigidbody2D;
using Engine::Vector3;
using MyLib::BehaviourTimers;
using namespace CarInternals;

// ---------------------------------------------------------------- properties

Rigidbody2D* Car::Front() const { return carBodies.size() > 0 && carBodies[0] ? carBodies[0]->Body() : nullptr; }
// Null when the slot is missing or empty, so callers must test the result.
Rigidbody2D* Car::Back() const { return carBodies.size() > 1 && carBodies[1] ? carBodies[1]->Body() : nullptr; }

Vector3 Car::FrontPosition() const {
    Rigidbody2D* front = Front();
    return front ? front->transform().position() : transform().position();
}

bool Car::IsPulledApart() const {
    for (const auto& body : allBodies) {
        if (!body) continue;
        const Vector2 p = body->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || body->WasHeldInRange()) return true;
    }
    Rigidbody2D* const owners[] = {Front(), Back()};
    for (size_t i = 0; i < tireBodies.size() && i < 2; ++i) {
        if (!tireBodies[i] || !owners[i]) continue;
        const Vector2 d = tireBodies[i]->Body()->position() - owners[i]->position();
        if (!(glm::length(d) <= kPulledApartDistance)) return true;
    }
    return false;
}

bool Car::IsOnObject() const {
    for (const auto& b : carBodies)
        if (b && b->IsOnObject()) return true;
    return false;
}

// The root's offset from the bottom of the wheel as it stands on its body now.
Vector3 Car::PivotOffsetOf(const Wheel& w) {
    return -(w.transform().localPosition() - Vector3(0, w.Radius(), 0));
}

Vector3 Car::PivotOffset() const {
    if (wheels.empty() || !wheels[0]) return {0, 0, 0};
    if (IsPulledApart()) return restPivotOffset;  // the wheel may be anywhere
    return PivotOffsetOf(*wheels[0]);
}

bool Car::IsInSlowArea() const {
    for (const auto& b : carBodies)
        if (b && b->IsInSlowArea()) return true;
    return false;
}

// When segments are in different areas, the first one in carBodies order decides.
SlowArea* Car::SlowArea() const {
    for (const auto& b : carBodies)
        if (b && b->SlowArea()) return b->SlowArea();
    return nullptr;
}

// ---------------------------------------------------------------- creation and play

void Car::Awake() {
    const std::string where = "Car on " + gameObject()->Path();
    if (carBodies.size() < 4) Engine::Log::Error(where + " needs at least 4 carBodies (front, back, front tire, back tire)");
    for (size_t i = 0; i < carBodies.size(); ++i)
        if (!carBodies[i] || !carBodies[i]->Body()) Engine::Log::Error(where + ": carBodies[" + std::to_string(i) + "] has no body");
    if (wheels.empty()) Engine::Log::Error(where + " needs at least one wheel");
    if (!joint) Engine::Log::Error(where + " has no joint");
    if (!(moveSpeed > 0.0f)) Engine::Log::Error(where + ": moveSpeed must be positive");
    if (!(drawMagnification > 0.0f)) Engine::Log::Error(where + ": drawMagnification must be positive");
    if (!_carParameter) _carParameter = std::make_shared<::Project::Game::CarParameter>();

    tireBodies.clear();
    if (carBodies.size() >= 4) tireBodies = {carBodies[2], carBodies[3]};
    tireRestPoses.clear();
    for (const auto& t : tireBodies)
        tireRestPoses.push_back(t ? std::pair(t->transform().localPosition(), t->transform().localRotation())
                                  : std::pair(Vector3(0, 0, 0), Engine::Quaternion(1, 0, 0, 0)));
    if (Front() && carBodies.size() >= 3 && carBodies[2])
        frontWheelOffset = carBodies[2]->transform().position() - Front()->transform().position();
    allBodies.clear();
    CollectBodies(gameObject(), allBodies);
    if (!wheels.empty() && wheels[0])
        restPivotOffset = PivotOffsetOf(*wheels[0]);
    if (stretchRenderer) stretchRenderer->setEnabled(false);
}

void Car::Initialize(std::function<void()> hitDestroyerAction) {
    // An empty function replaces a missing action, so onDestroyed can be called without a test.
    onDestroyed = hitDestroyerAction ? std::move(hitDestroyerAction) : [] {};
    // The callbacks hold Refs and test them when a hit arrives, rather than relying on a raw
    // pointer to the car or segment.
    Engine::Ref<Car> self(this);
    for (const auto& b : carBodies) {
        if (!b) continue;
        Engine::Ref<CarBody> segment(b.get());
        b->Initialize(
            [self, segment](Rigidbody2D*, Rigidbody2D* saw) {
                if (self && segment) self->OnHitSaw(segment.get(), saw);
            },
            [self](GimmickLava* lava) {
                if (self) self->OnHitLava(lava);
            },
            [self](Engine::GameObject* destroyer) {
                if (self) self->OnHitDestroyer(destroyer);
            });
    }
    InitTirePower();
}

void Car::Reset() {
    BehaviourTimers::SafeStopRoutine(this, drawMoveTimer);
    drawMoveTimer = {};
    // A wheel a saw dragged off or the physics tore away goes back where the template has it; left
    // out, its joint would snap it back and fling the car. A whole car's wheels keep their pose.
    const bool mendWheels = IsCaughtBySaw() || IsPulledApart();
    ResetGravity();
    // Both end bodies back on the root, and every body where its object now is, before the joint ties
    // them again: it ties them in the pose they have.
    if (joint) joint->setEnabled(false);
    for (Rigidbody2D* b : {Front(), Back()}) {
        if (!b) continue;
        b->transform().setLocalPosition({0, 0, 0});
        b->transform().setLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
    for (const auto& b : allBodies) PlaceBodyAtTransform(b.get());
    if (stretchRenderer) stretchRenderer->setEnabled(false);
    if (joint) joint->setEnabled(true);
    for (const auto& b : allBodies) {
        if (!b) continue;
        b->SetSimulated(true);
        b->setVelocity({0, 0});
        b->setAngularVelocity(0);
    }
    for (const auto& b : carBodies)
        if (b) b->Reset();
    if (hitCutter) hitCutter->Reset();
    hitCutter.reset();
    if (hitLava) hitLava->Reset();
    hitLava.reset();
    if (mendWheels) PutWheelsBack();
}

void Car::SetSkinDialogModel() {
    // Reset switches simulation on for every body, so it has to come before the loop that switches
    // it off.
    Reset();
    for (const auto& b : allBodies)
        if (b) b->SetSimulated(false);
}

void Car::BeginMove() {
    SetState(CarState::Move);
    for (const auto& w : wheels)
        if (w) w->BeginMove(moveSpeed);
}

void Car::StopMove() {
    SetState(CarState::Stop);
    _StopMove();
}

// Stops the wheels without touching the state. Respawn relies on this: going through StopMove
// would pass through Stop and log an extra state change.
void Car::_StopMove() {
    for (const auto& w : wheels)
        if (w) w->StopMove();
}

void Car::Brake() {
    for (const auto& w : wheels)
        if (w) w->Brake();
}

void Car::Goal() {
    // Set first because Update reads it: a car that lands from Flying after the goal does not
    // start driving again.
    isGoaled = true;
    if (state == CarState::Lengthen)
        ImmediateShorten();
    else
        Brake();
}

void Car::SetState(CarState next) {
    // Repeated requests for the current state end here, so the event log records only real
    // changes.
    if (next == state) return;
    state = next;
    Engine::EventLog::Emit("car_state", {{"state", CarStateName(next)}});
}

bool Car::IsCaughtBySaw() const { return static_cast<bool>(hitCutter); }

void Car::HoldTornCar() {
    if (!IsPulledApart()) return;
    // Out of the physics until the respawn puts it together: a torn car only tears further.
    Freeze();
    for (const auto& b : allBodies)
        if (b) b->SetSimulated(false);
}

void Car::PutWheelsBack() {
    // Each wheel back where the template has it on its body, at rest, and its own joint made again in
    // that pose (a joint that tore keeps impulses that would tear it at once). Called at the end of a
    // reset: the end bodies are in place and free of any saw.
    std::vector<Engine::WheelJoint2D*> joints;
    for (size_t i = 0; i < tireBodies.size() && i < tireRestPoses.size(); ++i) {
        if (!tireBodies[i]) continue;
        for (Engine::WheelJoint2D* j : tireBodies[i]->gameObject()->GetComponents<Engine::WheelJoint2D>())
            if (j->enabled()) {
                j->setEnabled(false);
                joints.push_back(j);
            }
        tireBodies[i]->transform().setLocalPosition(tireRestPoses[i].first);
        tireBodies[i]->transform().setLocalRotation(tireRestPoses[i].second);
        Rigidbody2D* body = tireBodies[i]->Body();
        PlaceBodyAtTransform(body);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    for (Engine::WheelJoint2D* j : joints) j->setEnabled(true);
}

// The state is set before the reset, and Update moves it on to Move once a segment touches
// something.
void Car::Respawn() {
    SetState(CarState::Respawn);
    ChangeConstraints(Back(), Engine::RigidbodyConstraintsNone);
    _StopMove();
    Reset();
}

// ---------------------------------------------------------------- body operations

void Car::Freeze() {
    // This clears the motion of the moment only; gravity keeps acting unless StopGravity is called
    // as well.
    for (const auto& b : allBodies) {
        if (!b) continue;
        b->setVelocity({0, 0});
        b->setAngularVelocity(0);
    }
}

void Car::StopGravity() {
    for (const auto& b : allBodies)
        if (b) b->SetGravityScale(0);
}

// Sets the scale to 1 instead of restoring a remembered value, so a body given another scale does
// not get it back.
void Car::ResetGravity() {
    for (const auto& b : allBodies)
        if (b) b->SetGravityScale(1);
}

void Car::ChangeConstraints(int constraints) {
    for (const auto& b : allBodies) ChangeConstraints(b.get(), constraints);
}

void Car::ChangeConstraints(Rigidbody2D* body, int constraints) {
    if (body) body->SetConstraints(constraints);
}

// ---------------------------------------------------------------- per frame

void Car::PerFrameStep(float frames) {
    if (state == CarState::Respawn && IsOnObject()) BeginMove();
    if (state == CarState::Flying) {
        if (!IsOnObject())
            ApplyAttitudeCorrection();
        else if (!isGoaled)
            BeginMove();
    }
    UpdateTirePower(frames);
}

void Car::Update() {
    // The rules were tuned at 60 fps. A longer frame ran them again in its physics steps for the 60 fps
    // frames inside it; this frame's own run covers the rest of its game time (all of it at 60 fps).
    const float frames = Engine::Time::frameScale();
    PerFrameStep(std::max(0.0f, frames - static_cast<float>(caughtUpFrames)));
    caughtUpFrames = 0;
}

void Car::FixedUpdate() {
    const int frame = Engine::Time::fixedStepReferenceFrame();
    if (frame <= caughtUpFrames) return;
    // A 60 fps game would have run its per-frame step before this physics step: that many times, once
    // for each of its frames since the last run (a frame may hold no step of its own in slow motion).
    const int missed = frame - caughtUpFrames;
    caughtUpFrames = frame;
    PerFrameStep(static_cast<float>(missed));
}

void Car::LateUpdate() {
    // Done here rather than in Update so that the curve is built from where the frame's updates
    // left the bodies; in other states it is left as it is.
    if ((state == CarState::Lengthen || state == CarState::Shorten) && spline) spline->Rebuild();
}

}  // namespace Project::Game

using Project::Game::Car;

REGISTER_COMPONENT(Car, "Car") {
    t.Field("moveSpeed", &Car::moveSpeed);
    t.Field("drawMagnification", &Car::drawMagnification);
    t.Field("angleReturnMagnification", &Car::angleReturnMagnification);
    t.Field("splineOffset", &Car::splineOffset);
    t.Field("moveType", &Car::moveType);
    t.Field("carBodies", &Car::carBodies);
    t.Field("joint", &Car::joint);
    t.Field("spline", &Car::spline);
    t.Field("stretchRenderer", &Car::stretchRenderer);
    t.Field("wheels", &Car::wheels);
    t.Field("_carParameter", &Car::_carParameter);
}