// CarInternals: the small pose, geometry and sound helpers shared by the car's phases (Car.cpp and
// the Car*.cpp files beside it). Private to the car: nothing outside src/car includes it.
#pragma once
#include "car/Car.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "feedback/GameSe.h"
#include "feedback/GameSoundManager.h"
#include "stage/StageServices.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Project::Game::CarInternals {

using Engine::Rigidbody2D;
using Engine::Vector2;
using Engine::Vector3;

// Squared distance (world units²) below which two points are the same point.
inline constexpr float kSamePointSqr = 1e-10f;
// How far behind the stroke's first point, along the back body's axis, the stretch begins.
inline constexpr float kLeadDistance = 0.1f;
// Longest downward look of the in-air attitude correction, world units.
inline constexpr float kAttitudeRayDistance = 10.0f;
// Longest downward look of the power-up, world units.
inline constexpr float kPowerRayDistance = 5.0f;
// A wheel dragged behind a fast stretch trails its body by up to about 4 units; twice that is torn off.
inline constexpr float kPulledApartDistance = 8.0f;

inline float SqrDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    return glm::dot(d, d);
}
inline Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }
inline float AngleOf(Vector2 d) { return std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg; }
inline Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline Vector3 RightOf(const Rigidbody2D* body) {
    float r = body ? body->rotation() * Engine::Mathf::Deg2Rad : 0.0f;
    return {std::cos(r), std::sin(r), 0.0f};
}
inline Vector3 UpOf(const Rigidbody2D* body) {
    float r = body ? body->rotation() * Engine::Mathf::Deg2Rad : 0.0f;
    return {-std::sin(r), std::cos(r), 0.0f};
}
// World position of a body: its simulated x, y and its object's z.
inline Vector3 PositionOf(const Rigidbody2D* body) {
    if (!body) return {0, 0, 0};
    Vector2 p = body->position();
    return {p.x, p.y, body->transform().position().z};
}
// Puts a body exactly where its object's transform now says (after code moved the transform).
inline void PlaceBodyAtTransform(Rigidbody2D* body) {
    if (!body) return;
    // Read the whole pose first: moving the body writes its old angle back into the transform.
    const Engine::Transform& xf = body->transform();
    const Vector3 position = xf.position();
    const float degrees = xf.eulerAngles().z;
    body->setPosition(Xy(position));
    body->setRotation(degrees);
}
inline void PlaceBody(Rigidbody2D* body, const Vector3& position, float degrees) {
    if (!body) return;
    body->transform().setPosition(position);
    body->transform().setRotation(Engine::RotationZ(degrees));
    body->setPosition(Xy(position));
    body->setRotation(degrees);
}

// Every body on `go` and its descendants that are active themselves. Read from the objects' own flags:
// while a new car comes alive its children may not count as active in the hierarchy yet.
inline void CollectBodies(Engine::GameObject* go, std::vector<Engine::Ref<Rigidbody2D>>& out) {
    if (!go->activeSelf()) return;
    for (auto* rb : go->GetComponents<Rigidbody2D>()) out.emplace_back(rb);
    for (const auto& child : go->transform().ownedChildren()) CollectBodies(child.get(), out);
}

inline std::string Text(Vector2 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

inline GameSoundManager* Sound() { return StageServices::Sound(); }
inline void PlaySeLoop(GameSe se) {
    if (auto* s = Sound()) s->PlaySeLoop(se);
}
inline void StopSeLoop(GameSe se) {
    if (auto* s = Sound()) s->StopSeLoop(se);
}
inline void PlaySe(GameSe se, bool isVibration) {
    if (auto* s = Sound()) s->PlaySe(se, isVibration);
}

}  // namespace Project::Game::CarInternals
