// WorldRange: where Box2D can work. Its coordinates must be finite and within ±kMaxCoordinate world
// units (so that their squares stay finite too); otherwise it stops the game on an assertion. Each
// number in a content file is checked at load, but nested scales multiply: a body or shape beyond the
// range is left out of the world with an error naming its object.
#pragma once
#include "engine/core/Math.h"

#include <cmath>
#include <span>

namespace Engine::WorldRange {

inline constexpr float kMaxCoordinate = 1e7f;
inline constexpr const char* kOutside =
    "lies outside the physics world (a coordinate beyond 10000000 units: look at the scales above it)";

inline bool Holds(Vector2 p) { return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate; }  // NaN: false
inline bool Holds(std::span<const Vector2> points) {
    for (const Vector2& p : points)
        if (!Holds(p)) return false;
    return true;
}
inline bool HoldsPose(Vector2 position, float angle) { return Holds(position) && std::isfinite(angle); }

}  // namespace Engine::WorldRange
