// Car: the player's flexible vehicle. It is a front body and a back body held together by a fixed
// joint, each with a motor-driven wheel, plus any further segments. It drives on its wheel motors;
// given a stroke it lets go of the joint, runs its front body along the stroke while the back body
// waits, draws the stretched body as a curve between them, then runs the back body after the front
// until it is whole again. It turns its segments' contact reports into its reactions to lava, saws and
// destroyers, straightens itself in the air, and pushes itself up slopes it would climb too slowly.
//
// Positions are world units, angles degrees counter-clockwise, durations seconds of game time.
// The definitions are split by phase (Car.cpp, CarStretch.cpp, CarShrink.cpp, CarDrive.cpp, CarAir.cpp,
// CarContacts.cpp); Car.cpp says which holds what.
#pragma once
#include "car/CarBody.h"
#include "car/CarParameter.h"
#include "car/CarState.h"
#include "car/SplineControlPoint.h"
#include "car/Wheel.h"
#include "common/ActionExtensions.h"
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Tavik::Utilities::Draw {
class DrawPositionData;
}

namespace Project::Game {

class CircularSaw;
class GimmickLava;
class SlowArea;
class StretchSpline;

class Car : public Engine::Component {
public:
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;
    using Points = std::vector<Vector3>;
    using DrawPositionData = Tavik::Utilities::Draw::DrawPositionData;

    // --- configured in the car's template ---
    float moveSpeed = 1.0f;                 // world units per second at the wheel rims; also the stretch speed
    float drawMagnification = 1.0f;         // stroke units → world units; factor on the stretch durations
    float angleReturnMagnification = 2.0f;  // gain of the in-air attitude correction, 1/s
    float splineOffset = 0.1f;              // how far the curve reaches past each end body, world units
    MoveType moveType = MoveType::Position;
    std::vector<Engine::Ref<CarBody>> carBodies;  // [0] front, [1] back, [2] front tire, [3] back tire, …
    Engine::Ref<Engine::FixedJoint2D> joint;       // holds front and back together while not stretching
    Engine::Ref<StretchSpline> spline;
    Engine::Ref<Engine::Renderer> stretchRenderer;  // shown only while stretching
    std::vector<Engine::Ref<Wheel>> wheels;         // the first one defines the pivot offset
    std::shared_ptr<::Project::Game::CarParameter> _carParameter = std::make_shared<::Project::Game::CarParameter>();

    // --- state ---
    CarState state = CarState::Stop;  // changed through SetState, which writes the event log
    void SetState(CarState next);
    MyLib::Action endDrawMoveAction = MyLib::ActionExtensions::EmptyAction;
    MyLib::TimerHandle drawMoveTimer;
    Points lengthenPositions;  // first part of the last split made while lengthening
    bool isGoaled = false;
    Engine::Ref<CircularSaw> hitCutter;
    Engine::Ref<GimmickLava> hitLava;
    Vector3 frontWheelOffset{0, 0, 0};  // front tire body − front body, world units, taken when created
    std::vector<Engine::Ref<CarBody>> tireBodies;
    std::vector<std::pair<Vector3, Engine::Quaternion>> tireRestPoses;  // each tire's local pose in the template
    Vector3 restPivotOffset{0, 0, 0};                                   // PivotOffset of the template
    std::vector<Engine::Ref<Engine::Rigidbody2D>> allBodies;
    float power = 0.0f;                   // power-up force per touching tire body, newtons at full slope
    float upgradePowerSpeedLimit = 0.0f;  // squared speed (world units²/s²) above which the push stops

    // Replaces where the power-up strength comes from (tests); empty: the player's power.
    static std::function<float()>& PowerSource();
    // The player's power (the skin's plus the bought power level's), installed for the run by whoever
    // owns the run's tables; empty (a car alone in a test scene): no power-up.
    static std::function<float()>& PlayerPowerSource();

    // --- properties ---
    Engine::Rigidbody2D* Front() const;
    Engine::Rigidbody2D* Back() const;
    Vector3 FrontPosition() const;
    const ::Project::Game::CarParameter& CarParameter() const { return *_carParameter; }
    bool IsOnObject() const;
    // The physics tore the car apart: a tire further than kPulledApartDistance from its body, or a body
    // at no finite place (a wheel squeezed between a moving body and the ground can be flung away).
    bool IsPulledApart() const;
    // A car pulled apart: stops it and takes it out of the physics until the respawn (whose reset puts
    // its wheels back). A whole car is left as it is.
    void HoldTornCar();
    // A saw caught the car and drags it to its destroyer.
    bool IsCaughtBySaw() const;
    bool IsDrawable() const { return IsOnObject() && state == CarState::Move; }
    // Added to a point as the root's position, puts the bottom of the first wheel on that point.
    Vector3 PivotOffset() const;
    bool IsInSlowArea() const;
    ::Project::Game::SlowArea* SlowArea() const;

    // --- play ---
    void Initialize(std::function<void()> hitDestroyerAction);
    void Reset();
    void SetSkinDialogModel();
    void BeginMove();
    void StopMove();
    void Brake();
    // Stretches along stroke 0 of the store (shifted to start at the origin). Refused, without ever
    // calling `onEnd`, while stretching or after a saw caught the car.
    void BeginDrawMove(std::shared_ptr<DrawPositionData> drawPositionData,
                       MyLib::Action onEnd = MyLib::ActionExtensions::EmptyAction);
    void Shorten(Points positions, float length, MyLib::Action endAction);
    void ImmediateShorten();
    void Goal();
    void Respawn();

    // --- body operations ---
    void Freeze();
    void StopGravity();
    void ResetGravity();
    void ChangeConstraints(int constraints);
    static void ChangeConstraints(Engine::Rigidbody2D* body, int constraints);

    // --- geometry ---
    static float CalcLength(const Points& positions);
    std::pair<Points, Points> Split(const DrawPositionData& drawPositionData, float t) const;
    std::pair<Points, Points> Split(const Points& positions, float length, float t) const;
    // The split with an explicit back-body right direction (the lead point is −0.1 along it).
    static std::pair<Points, Points> Split(const Points& positions, float length, float t, const Vector3& backRight);
    // Hands the curve's control points to the spline; returns the point built for the first position.
    std::optional<SplineControlPoint> UpdateSpline(const Points& positions);
    static std::vector<SplineControlPoint> BuildSplinePoints(const Points& positions, float splineOffset,
                                                             const Vector3& backRight, const Vector3& backUp,
                                                             const Vector3& frontRight, const Vector3& frontUp,
                                                             const Vector3& frontPosition);

    // --- power-up ---
    void InitTirePower();
    bool CanPowerUp() const;
    void UpdateTirePower();

    // Duration in seconds of game time of stretching along a stroke of `length` world units.
    float StretchDuration(float length) const { return (length / moveSpeed) * drawMagnification; }

    void Awake() override;
    void Update() override;
    // In a frame longer than 1/60 s: the per-frame step again for each 60 fps frame that passed inside
    // it, at the first physics step that falls in that frame, as a 60 fps game runs it between frames.
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // The per-frame step (landing, attitude, power-up) for `frames` 60 fps frames of game time.
    void PerFrameStep(float frames);
    // The power-up's push for `frames` 60 fps frames of game time.
    void UpdateTirePower(float frames);
    void _StopMove();
    void LengthenStep(float t);
    void LengthenEnd();
    void ShortenStep(float t);
    void ShortenEnd();
    // The contact reactions handed to every segment.
    void OnHitSaw(CarBody* segment, Engine::Rigidbody2D* sawBody);
    void PutWheelsBack();
    static Vector3 PivotOffsetOf(const Wheel& w);
    void OnHitLava(GimmickLava* lava);
    void OnHitDestroyer(Engine::GameObject* destroyer);
    void ApplyAttitudeCorrection();

    // The lengthening record of the stroke being stretched along.
    struct Lengthening {
        std::shared_ptr<DrawPositionData> store;
        Vector2 totalDiff{0, 0};
        Vector2 prevDiff{0, 0};
        Vector2 beginFrontPosition{0, 0};
    };
    // The shortening record.
    struct Shortening {
        Points positions;
        float length = 0;
        MyLib::Action endAction = MyLib::ActionExtensions::EmptyAction;
    };
    Lengthening lengthening;
    Shortening shortening;
    std::function<void()> onDestroyed = [] {};
    int caughtUpFrames = 0;  // 60 fps frames of this frame already run in its physics steps
};

}  // namespace Project::Game
