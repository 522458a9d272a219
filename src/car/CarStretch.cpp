// The car's stretching phase: a stroke split into the front's path and the stretched body, the
// spline between the bodies, and the front body run along the stroke while the back waits.
#include "car/Car.h"
#include "car/CarInternals.h"

#include "car/DrawPositionData.h"
#include "car/StretchSpline.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/time/Time.h"
#include "feedback/GameSe.h"

#include <cmath>
#include <sstream>

namespace Project::Game {

using Engine::Rigidbody2D;
using Engine::Vector2;
using Engine::Vector3;
using MyLib::BehaviourTimers;
using namespace CarInternals;

// ---------------------------------------------------------------- geometry

float Car::CalcLength(const Points& positions) {
    float sum = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) sum += glm::distance(positions[i - 1], positions[i]);
    return sum;
}

std::pair<Car::Points, Car::Points> Car::Split(const DrawPositionData& drawPositionData, float t) const {
    return Split(drawPositionData.GetPositions(0), drawPositionData.GetLength(0), t);
}

std::pair<Car::Points, Car::Points> Car::Split(const Points& positions, float length, float t) const {
    return Split(positions, length, t, RightOf(Back()));
}

// Walks the segments, adding up their lengths, and cuts at distance length × t. With points at x =
// 0, 1 and 2, length 2 and t = 0.75 the target is 1.5: the first part becomes lead point, 0, 1,
// 1.5 and the second 1.5, 2. If rounding keeps the sum below the target, the second part stays
// empty, which UpdateSpline answers with nullopt.
std::pair<Car::Points, Car::Points> Car::Split(const Points& positions, float length, float t, const Vector3& backRight) {
    Points first, second;
    if (positions.empty()) return {first, second};
    // The lead point is measured from the origin, not from positions[0], so the stroke is expected
    // to begin at the origin. It also gives the first part two points even at t = 0, which
    // LengthenStep needs for its heading.
    first.push_back(backRight * -kLeadDistance);
    first.push_back(positions[0]);
    const float target = length * t;
    float m = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) {
        const float g = m;
        m += glm::distance(positions[i], positions[i - 1]);
        if (m < target) {
            first.push_back(positions[i]);
            continue;
        }
        // A segment of zero length would divide 0 by 0, so its cut stays at its start.
        const float r = g == m ? 0.0f : Engine::Mathf::Clamp01((target - g) / (m - g));
        const Vector3 q = positions[i - 1] + (positions[i] - positions[i - 1]) * r;
        if (SqrDistance(q, first.back()) >= kSamePointSqr) first.push_back(q);
        second.push_back(q);
        for (size_t j = i; j < positions.size(); ++j)
            if (SqrDistance(positions[j], second.back()) >= kSamePointSqr) second.push_back(positions[j]);
        // A cut at the very end leaves one point; doubling it satisfies UpdateSpline, which
        // refuses fewer than two.
        if (second.size() == 1) second.push_back(second[0]);
        break;
    }
    return {first, second};
}

// Turns k path points into k + 2 control points: one extra behind the first along the back body's
// right axis and one ahead of the last along the front's. At the end the whole set is shifted so
// that the last path point sits on the front body.
std::vector<SplineControlPoint> Car::BuildSplinePoints(const Points& q, float splineOffset, const Vector3& backRight,
                                                       const Vector3& backUp, const Vector3& frontRight,
                                                       const Vector3& frontUp, const Vector3& frontPosition) {
    std::vector<SplineControlPoint> points;
    const size_t k = q.size();
    if (k <= 1) return points;
    points.reserve(k + 2);
    auto make = [](const Vector3& position, const Vector3& normal) {
        SplineControlPoint p;
        p.position = position;
        p.normal = normal;
        return p;
    };
    points.push_back(make(q[0] - backRight * splineOffset, backUp));
    for (size_t i = 0; i < k; ++i) {
        Vector2 g{0, 0};
        if (i + 1 < k) g += Xy(q[i + 1] - q[i]);
        if (i > 0) g += Xy(q[i] - q[i - 1]);
        // The sum of the edges on both sides gives the tangent, longer edges weighing more. A
        // quarter turn to the left makes it the normal, so a path along +x gets (0, 1).
        const float a = std::atan2(g.y, g.x);
        points.push_back(make(q[i], {-std::sin(a), std::cos(a), 0.0f}));
    }
    points.push_back(make(q[k - 1] + frontRight * splineOffset, frontUp));
    const Vector3 shift = frontPosition - q[k - 1];
    for (auto& p : points) p.position += shift;
    return points;
}

std::optional<SplineControlPoint> Car::UpdateSpline(const Points& positions) {
    if (positions.size() <= 1) return std::nullopt;
    auto points = BuildSplinePoints(positions, splineOffset, RightOf(Back()), UpOf(Back()), RightOf(Front()),
                                    UpOf(Front()), PositionOf(Front()));
    // Index 0 is the extension behind the path, so index 1 is the path's own first point. It is
    // copied out before the vector is moved from.
    SplineControlPoint first = points[1];
    if (spline) spline->SetControlPoints(std::move(points));
    return first;
}

// ---------------------------------------------------------------- stretching

void Car::BeginDrawMove(std::shared_ptr<DrawPositionData> drawPositionData, MyLib::Action onEnd) {
    if (hitCutter || state == CarState::Lengthen || state == CarState::Shorten) return;
    // drawCounter is tested before the point count because asking an empty store for stroke 0
    // throws.
    if (!drawPositionData || drawPositionData->drawCounter < 1 || drawPositionData->GetPositionCount(0) < 2) {
        Engine::Log::Warning("Car.BeginDrawMove: the store holds no finished stroke of two points or more");
        return;
    }
    if (!Front() || !Back()) return;
    SetState(CarState::Lengthen);
    // The action is handed on to Shorten and runs when the shortening ends, not when the front
    // arrives. The early returns above never call it.
    endDrawMoveAction = onEnd ? std::move(onEnd) : MyLib::ActionExtensions::EmptyAction;
    if (stretchRenderer) stretchRenderer->setEnabled(true);
    _StopMove();
    StopGravity();
    const float length = drawPositionData->GetLength(0);
    const float duration = StretchDuration(length);
    lengthening = {};
    lengthening.store = std::move(drawPositionData);
    lengthening.beginFrontPosition = Front()->position();
    const Vector2 diff = Xy(lengthening.store->GetPositions(0).back()) * drawMagnification;
    std::ostringstream line;
    line << "length " << length << " time " << duration << " position " << Text(lengthening.beginFrontPosition)
         << " -> " << Text(lengthening.beginFrontPosition + diff) << " diff " << Text(diff);
    Engine::Log::Info(line.str());
    ChangeConstraints(Back(), Engine::FreezeRotation);
    // The joint stays off until ShortenEnd enables it again, so the front can leave the back
    // behind.
    if (joint) joint->setEnabled(false);
    PlaySeLoop(GameSe::StretchA);
    drawMoveTimer = BehaviourTimers::CallFixedLerp(
        this, duration, [this](float t) { LengthenStep(t); }, [this] { LengthenEnd(); });
}

void Car::LengthenStep(float t) {
    Rigidbody2D* front = Front();
    Rigidbody2D* back = Back();
    // ImmediateShorten empties the store before it stops the timer, so a step that still arrives
    // ends here.
    if (!front || !back || !lengthening.store) return;
    Freeze();
    Points first = Split(*lengthening.store, t).first;
    lengthenPositions = first;
    const Vector2 a = Xy(first.back()) * drawMagnification;
    lengthening.totalDiff += a - lengthening.prevDiff;

    const Vector2 b = lengthening.beginFrontPosition;
    const Vector2 p = front->position();
    const float h = Engine::Time::fixedDeltaTime();
    const Vector2 advance = a - lengthening.prevDiff;
    // The variants using b + a aim at the absolute place on the stroke and so make up for drift;
    // those using advance add to wherever the body is now. Velocity divides the remaining gap by
    // the step time: 0.1 units at h = 0.02 s gives 5 units per second.
    switch (moveType) {
        case MoveType::Position: front->setPosition(b + a); break;
        case MoveType::PositionPrevDiff: front->setPosition(p + advance); break;
        case MoveType::MovePosition: front->MovePosition(b + a); break;
        case MoveType::MovePositionPrevDiff: front->MovePosition(p + advance); break;
        case MoveType::Velocity: front->setVelocity((b + a - p) / h); break;
        case MoveType::VelocityPrevDiff: front->setVelocity(advance / h); break;
    }
    const float heading = AngleOf(Xy(first.back() - first[first.size() - 2]));
    front->setRotation(heading);
    Rigidbody2D* tire = tireBodies.empty() || !tireBodies[0] ? nullptr : tireBodies[0]->Body();
    if (tire) {
        const Vector2 o = Rotate(Xy(frontWheelOffset), heading);
        switch (moveType) {
            case MoveType::MovePosition: tire->MovePosition(b + a + o); break;
            case MoveType::MovePositionPrevDiff: tire->MovePosition(p + advance + o); break;
            // The tire catches up with its place beside the front body within the same step.
            case MoveType::VelocityPrevDiff: tire->setVelocity((advance + (p + o - tire->position())) / h); break;
            default: break;
        }
    }
    // Must follow the reading of advance above; set earlier, it would make every relative move
    // zero.
    lengthening.prevDiff = a;
    if (auto c = UpdateSpline(first)) back->MovePosition(Xy(c->position));
}

void Car::LengthenEnd() {
    Engine::Log::Info("伸び切った result " + Text(Front() ? Front()->position() : Vector2(0, 0)) + " totalDiff " +
                      Text(lengthening.totalDiff));
    Freeze();
    // The local pointer keeps the stroke alive while the member is cleared and Shorten takes its
    // copy.
    auto store = lengthening.store;
    lengthening.store.reset();
    Shorten(store ? store->GetPositions(0) : Points{}, store ? store->GetLength(0) : 0.0f, endDrawMoveAction);
    StopSeLoop(GameSe::StretchA);
}

}  // namespace Project::Game
