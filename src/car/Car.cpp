#include "car/Car.h"

#include "engine/app/EventLog.h"

#include "car/DrawPositionData.h"
#include "car/StretchSpline.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/Time.h"
#include "feedback/GameSe.h"
#include "feedback/GameSoundManager.h"
#include "common/CommonDefine.h"
#include "persistence/GameDataManager.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"
#include "stage/StageServices.h"

#include <cmath>
#include <sstream>

namespace Project::Game {

using Engine::Rigidbody2D;
using Engine::Vector2;
using Engine::Vector3;
using MyLib::BehaviourTimers;

namespace {

// Squared distance (world units²) below which two points are the same point.
constexpr float kSamePointSqr = 1e-10f;
// How far behind the stroke's first point, along the back body's axis, the stretch begins.
constexpr float kLeadDistance = 0.1f;
// Longest downward look of the in-air attitude correction, world units.
constexpr float kAttitudeRayDistance = 10.0f;
// Longest downward look of the power-up, world units.
constexpr float kPowerRayDistance = 5.0f;

float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    return glm::dot(d, d);
}
Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }
float AngleOf(Vector2 d) { return std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg; }
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vector3 RightOf(const Rigidbody2D* body) {
    float r = body ? body->rotation() * Engine::Mathf::Deg2Rad : 0.0f;
    return {std::cos(r), std::sin(r), 0.0f};
}
Vector3 UpOf(const Rigidbody2D* body) {
    float r = body ? body->rotation() * Engine::Mathf::Deg2Rad : 0.0f;
    return {-std::sin(r), std::cos(r), 0.0f};
}
// World position of a body: its simulated x, y and its object's z.
Vector3 PositionOf(const Rigidbody2D* body) {
    if (!body) return {0, 0, 0};
    Vector2 p = body->position();
    return {p.x, p.y, body->transform().position().z};
}
// Puts a body exactly where its object's transform now says (after code moved the transform).
void PlaceBodyAtTransform(Rigidbody2D* body) {
    if (!body) return;
    // Read the whole pose first: moving the body writes its old angle back into the transform.
    const Engine::Transform& xf = body->transform();
    const Vector3 position = xf.position();
    const float degrees = xf.eulerAngles().z;
    body->setPosition(Xy(position));
    body->setRotation(degrees);
}
void PlaceBody(Rigidbody2D* body, const Vector3& position, float degrees) {
    if (!body) return;
    body->transform().setPosition(position);
    body->transform().setRotation(Engine::RotationZ(degrees));
    body->setPosition(Xy(position));
    body->setRotation(degrees);
}

// Every body on `go` and its descendants that are active themselves. Read from the objects' own flags:
// while a new car comes alive its children may not count as active in the hierarchy yet.
void CollectBodies(Engine::GameObject* go, std::vector<Engine::Ref<Rigidbody2D>>& out) {
    if (!go->activeSelf()) return;
    for (auto* rb : go->GetComponents<Rigidbody2D>()) out.emplace_back(rb);
    for (const auto& child : go->transform().ownedChildren()) CollectBodies(child.get(), out);
}

std::string Text(Vector2 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

GameSoundManager* Sound() { return StageServices::Sound(); }
void PlaySeLoop(GameSe se) {
    if (auto* s = Sound()) s->PlaySeLoop(se);
}
void StopSeLoop(GameSe se) {
    if (auto* s = Sound()) s->StopSeLoop(se);
}
void PlaySe(GameSe se, bool isVibration) {
    if (auto* s = Sound()) s->PlaySe(se, isVibration);
}

}  // namespace

std::function<float()>& Car::PowerSource() {
    static std::function<float()> source;
    return source;
}

std::function<float()>& Car::PlayerPowerSource() {
    static std::function<float()> source;
    return source;
}

// ---------------------------------------------------------------- properties

Rigidbody2D* Car::Front() const { return carBodies.size() > 0 && carBodies[0] ? carBodies[0]->Body() : nullptr; }
Rigidbody2D* Car::Back() const { return carBodies.size() > 1 && carBodies[1] ? carBodies[1]->Body() : nullptr; }

Vector3 Car::FrontPosition() const {
    Rigidbody2D* front = Front();
    return front ? front->transform().position() : transform().position();
}

bool Car::IsOnObject() const {
    for (const auto& b : carBodies)
        if (b && b->IsOnObject()) return true;
    return false;
}

Vector3 Car::PivotOffset() const {
    if (wheels.empty() || !wheels[0]) return {0, 0, 0};
    const Wheel& w = *wheels[0];
    return -(w.transform().localPosition() - Vector3(0, w.Radius(), 0));
}

bool Car::IsInSlowArea() const {
    for (const auto& b : carBodies)
        if (b && b->IsInSlowArea()) return true;
    return false;
}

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
    if (Front() && carBodies.size() >= 3 && carBodies[2])
        frontWheelOffset = carBodies[2]->transform().position() - Front()->transform().position();
    allBodies.clear();
    CollectBodies(gameObject(), allBodies);
    if (stretchRenderer) stretchRenderer->setEnabled(false);
}

void Car::Initialize(std::function<void()> hitDestroyerAction) {
    onDestroyed = hitDestroyerAction ? std::move(hitDestroyerAction) : [] {};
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
}

void Car::SetSkinDialogModel() {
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

void Car::_StopMove() {
    for (const auto& w : wheels)
        if (w) w->StopMove();
}

void Car::Brake() {
    for (const auto& w : wheels)
        if (w) w->Brake();
}

void Car::Goal() {
    isGoaled = true;
    if (state == CarState::Lengthen)
        ImmediateShorten();
    else
        Brake();
}

void Car::SetState(CarState next) {
    if (next == state) return;
    state = next;
    Engine::EventLog::Emit("car_state", {{"state", CarStateName(next)}});
}

void Car::Respawn() {
    SetState(CarState::Respawn);
    ChangeConstraints(Back(), Engine::RigidbodyConstraintsNone);
    _StopMove();
    Reset();
}

// ---------------------------------------------------------------- body operations

void Car::Freeze() {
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

std::pair<Car::Points, Car::Points> Car::Split(const Points& positions, float length, float t, const Vector3& backRight) {
    Points first, second;
    if (positions.empty()) return {first, second};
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
        const float r = g == m ? 0.0f : Engine::Mathf::Clamp01((target - g) / (m - g));
        const Vector3 q = positions[i - 1] + (positions[i] - positions[i - 1]) * r;
        if (SqrDistance(q, first.back()) >= kSamePointSqr) first.push_back(q);
        second.push_back(q);
        for (size_t j = i; j < positions.size(); ++j)
            if (SqrDistance(positions[j], second.back()) >= kSamePointSqr) second.push_back(positions[j]);
        if (second.size() == 1) second.push_back(second[0]);
        break;
    }
    return {first, second};
}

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
    SplineControlPoint first = points[1];
    if (spline) spline->SetControlPoints(std::move(points));
    return first;
}

// ---------------------------------------------------------------- stretching

void Car::BeginDrawMove(std::shared_ptr<DrawPositionData> drawPositionData, MyLib::Action onEnd) {
    if (hitCutter || state == CarState::Lengthen || state == CarState::Shorten) return;
    if (!drawPositionData || drawPositionData->drawCounter < 1 || drawPositionData->GetPositionCount(0) < 2) {
        Engine::Log::Warning("Car.BeginDrawMove: the store holds no finished stroke of two points or more");
        return;
    }
    if (!Front() || !Back()) return;
    SetState(CarState::Lengthen);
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
    if (joint) joint->setEnabled(false);
    PlaySeLoop(GameSe::StretchA);
    drawMoveTimer = BehaviourTimers::CallFixedLerp(
        this, duration, [this](float t) { LengthenStep(t); }, [this] { LengthenEnd(); });
}

void Car::LengthenStep(float t) {
    Rigidbody2D* front = Front();
    Rigidbody2D* back = Back();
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
    lengthening.prevDiff = a;
    if (auto c = UpdateSpline(first)) back->MovePosition(Xy(c->position));
}

void Car::LengthenEnd() {
    Engine::Log::Info("伸び切った result " + Text(Front() ? Front()->position() : Vector2(0, 0)) + " totalDiff " +
                      Text(lengthening.totalDiff));
    Freeze();
    auto store = lengthening.store;
    lengthening.store.reset();
    Shorten(store ? store->GetPositions(0) : Points{}, store ? store->GetLength(0) : 0.0f, endDrawMoveAction);
    StopSeLoop(GameSe::StretchA);
}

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

// ---------------------------------------------------------------- contacts

void Car::OnHitSaw(CarBody* segment, Rigidbody2D* sawBody) {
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
    if (hitLava || !lava) return;
    hitLava = lava;
    lava->HitReaction();
    ImmediateShorten();
    onDestroyed();
}

void Car::OnHitDestroyer(Engine::GameObject*) {
    if (!hitCutter) return;
    hitCutter->HitDestroyer();
    onDestroyed();
}

// ---------------------------------------------------------------- per frame

void Car::Update() {
    if (state == CarState::Respawn && IsOnObject()) BeginMove();
    if (state == CarState::Flying) {
        if (!IsOnObject())
            ApplyAttitudeCorrection();
        else if (!isGoaled)
            BeginMove();
    }
    UpdateTirePower();
}

void Car::ApplyAttitudeCorrection() {
    Rigidbody2D* front = Front();
    if (!front) return;
    const unsigned mask = 1u << CommonDefine::LayerIndexDefault();
    auto hit = Engine::Physics2D::Raycast(front->position(), {0, -1}, kAttitudeRayDistance, mask);
    if (!hit) return;
    const Vector3 up = UpOf(front);
    const Vector2 n = hit.normal;
    // Clockwise angle from the ground's normal to the car's up axis, −180…180 degrees.
    const float counterClockwise = std::atan2(n.x * up.y - n.y * up.x, n.x * up.x + n.y * up.y) * Engine::Mathf::Rad2Deg;
    front->setAngularVelocity(-counterClockwise * angleReturnMagnification);
}

void Car::LateUpdate() {
    if ((state == CarState::Lengthen || state == CarState::Shorten) && spline) spline->Rebuild();
}

// ---------------------------------------------------------------- power-up

void Car::InitTirePower() {
    auto& source = PowerSource();
    auto& player = PlayerPowerSource();
    power = source ? source() : (player ? player() : 0.0f);
    upgradePowerSpeedLimit = (moveSpeed - 0.1f) * (moveSpeed - 0.1f);
}

bool Car::CanPowerUp() const {
    if (state != CarState::Move || !(power > 0.0f)) return false;
    bool touching = false;
    for (const auto& t : tireBodies) {
        if (!t || !t->Body()) return false;
        if (t->counter > 0) touching = true;
        const Vector2 v = t->Body()->velocity();
        if (glm::dot(v, v) > upgradePowerSpeedLimit) return false;
    }
    return touching;
}

void Car::UpdateTirePower() {
    if (!CanPowerUp() || tireBodies.size() < 2) return;
    const unsigned mask = (1u << CommonDefine::LayerIndexDefault()) | (1u << CommonDefine::LayerIndexGimmicks());
    auto h1 = Engine::Physics2D::Raycast(tireBodies[0]->Body()->position(), {0, -1}, kPowerRayDistance, mask);
    if (!h1) return;
    auto h2 = Engine::Physics2D::Raycast(tireBodies[1]->Body()->position(), {0, -1}, kPowerRayDistance, mask);
    if (!h2) return;
    const Vector2 slope = h1.point - h2.point;
    const float sqr = glm::dot(slope, slope);
    const float theta = sqr < kSamePointSqr ? 0.0f : AngleOf(slope);
    // Only uphill slopes with the front tire ahead in +x are helped.
    if (theta < 1.0f || theta >= 90.0f) return;
    const float maxAngle = CarParameter().PowerUpMaxAngle();
    const float r = Engine::Mathf::Clamp(maxAngle > 0.0f ? theta / maxAngle : 90.0f, 0.0f, 90.0f);
    const float len = std::sqrt(sqr);
    const Vector2 d = len > 0.00001f ? slope / len : Vector2(0, 0);
    for (const auto& t : tireBodies)
        if (t->counter > 0) t->Body()->AddForce(d * (r * power));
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
