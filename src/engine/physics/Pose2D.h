// Pose2D: small conversions between the engine's 3D transforms and Box2D's 2D poses (private to the
// physics folder). Box2D angles are radians; a transform's rotation is read as its turn about z.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <box2d/b2_math.h>

#include <cmath>

namespace Engine::Pose2D {

inline b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
inline Vector2 FromB2(const b2Vec2& v) { return Vector2(v.x, v.y); }

// Turn about z of a rotation, radians in (−π, π]: the angle of its rotated x axis.
inline float AngleOf(const Quaternion& q) {
    const Vector3 r = q * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

// a − b wrapped into (−π, π].
inline float WrapAngle(float radians) { return std::remainder(radians, 2.0f * Mathf::PI); }

inline Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

}  // namespace Engine::Pose2D
