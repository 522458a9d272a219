// SplineComputer: the spline evaluator. Control points carry a position, a normal, a size and a
// colour; the curve is a Catmull-Rom spline that passes through every position in order (end
// tangents mirror their neighbours). Points are given in world space, or local to the object.
// Evaluate(percent) gives the position, direction, normal, size and colour along the curve.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

struct SplinePoint {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};  // across the mesh's width
    float size = 1;
    Color color = Color::White();
};

struct SplineSample {
    Vector3 position{0, 0, 0};
    Vector3 direction{1, 0, 0};  // unit tangent
    Vector3 normal{0, 1, 0};
    float size = 1;
    Color color = Color::White();
};

class SplineComputer : public Component {
public:
    std::vector<SplinePoint> points;
    bool worldSpace = true;

    // Replaces every control point at once (positions in world space when worldSpace).
    void SetPoints(const std::vector<SplinePoint>& newPoints);
    int pointCount() const { return static_cast<int>(points.size()); }
    // percent 0…1 over the whole curve; each segment between two points gets an equal share.
    SplineSample Evaluate(float percent) const;
    // The percent at which the curve passes control point i.
    float PointPercent(int index) const;
    // Bumped by every change of the points; meshes rebuild when it moves.
    uint64_t revision() const { return version; }
    // Asks every mesh on this spline to rebuild now.
    void RebuildImmediate();

private:
    Vector3 At(int i) const;
    uint64_t version = 1;
};

}  // namespace Engine
