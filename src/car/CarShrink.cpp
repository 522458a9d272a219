// The car's shrinking phase: the back body runs after the front along the stretched body until the
// car is whole again, or at once (a respawn, the goal).
#include "car/Car.h"
#include "car/CarInternals.h"

#include "car/DrawPositionData.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "feedback/GameSe.h"

#include <cmath>

namespace Project::Game {

using Engine::Rigidbody2D;
using Engine::Vector2;
using MyLib::BehaviourTimers;
using namespace CarInternals;

// ---------------------------------------------------------------- shortening

void Car::Shorten(Points positions, float length, MyLib::Action endAction) {
    SetState(CarState::Shorten);
    ChangeConstraints(Back(), Engine::RigidbodyConstraintsNone);
    PlaySeLoop(GameSe::StretchB);
    shortening.positions = std::move(positions);
    shortening.length = length;
    shortening.endAction = endAction ? std::move(endAction) : MyLib::ActionExtensions::EmptyAction;
    drawMoveTimer = BehaviourTimers::CallFixedLerp(
        this, StretchDuration(length), [this](float t) { ShortenStep(t); }, [this] { ShortenEnd(); });
}

void Car::ShortenStep(float t) {
    Freeze();
    Points second = Split(shortening.positions, shortening.length, t).second;
    auto c = UpdateSpline(second);
    if (!c) return;
    // The back body's up axis follows the curve's normal.
    const float degrees = std::atan2(-c->normal.x, c->normal.y) * Engine::Mathf::Rad2Deg;
    PlaceBody(Back(), c->position, degrees);
}

void Car::ShortenEnd() {
    Rigidbody2D* front = Front();
    Engine::Log::Info("縮み切った front " + Text(front ? front->position() : Vector2(0, 0)) + " back " +
                      Text(Back() ? Back()->position() : Vector2(0, 0)));
    Freeze();
    if (front) PlaceBody(Back(), PositionOf(front), front->rotation());
    if (stretchRenderer) stretchRenderer->setEnabled(false);
    if (joint) joint->setEnabled(true);
    MyLib::Action endAction = shortening.endAction;
    shortening.endAction = MyLib::ActionExtensions::EmptyAction;
    endAction();
    SetState(CarState::Flying);
    ResetGravity();
    BehaviourTimers::CallWaitForOnePhysicsStep(this, [this] { Freeze(); });
    StopSeLoop(GameSe::StretchB);
    PlaySe(GameSe::StretchEnd, true);
}

void Car::ImmediateShorten() {
    if (state != CarState::Lengthen) return;
    // The shortening starts before the lengthening is stopped: a routine stopped and another started
    // in the same physics step could share the stopped one's scheduler slot and be run twice per step.
    const MyLib::TimerHandle lengthenTimer = drawMoveTimer;
    lengthening.store.reset();
    Points covered = lengthenPositions;
    const float length = CalcLength(covered);
    Shorten(std::move(covered), length, endDrawMoveAction);
    BehaviourTimers::SafeStopRoutine(this, lengthenTimer);
    StopSeLoop(GameSe::StretchA);
}

}  // namespace Project::Game
