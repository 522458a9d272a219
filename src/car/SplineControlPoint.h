// SplineControlPoint: one control point of the stretched body's curve: where the curve passes (world
// units), which side is "up" for the body's cross-section there, and its thickness factor.
#pragma once
#include "engine/core/Math.h"

namespace Project::Game {

enum class SplinePointType : int32_t {
    SmoothMirrored = 0,  // smooth, with mirrored tangents (the only type the car uses)
    SmoothFree = 1,
    Linear = 2,
};

struct SplineControlPoint {
    SplinePointType type = SplinePointType::SmoothMirrored;
    Engine::Vector3 position{0, 0, 0};  // world units
    Engine::Color color = Engine::Color::White();
    Engine::Vector3 normal{0, 1, 0};    // unit
    float size = 1.0f;                  // factor on the body's radius
    Engine::Vector3 tangent{0, 0, 0};
    Engine::Vector3 tangent2{0, 0, 0};
    bool dirty = false;
};

}  // namespace Project::Game
