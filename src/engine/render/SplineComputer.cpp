/*
 * Evaluates a Catmull-Rom curve through the control points, turning a fraction of the whole curve
 * into one blended sample. Evaluate picks a segment, reads its positions through At, which
 * converts local points to world space, and blends normal, size and colour linearly between the
 * two ends. SetPoints moves the version that SplineMesh compares with the one it last built from,
 * while RebuildImmediate calls those meshes directly.
 */
#include "engine/render/SplineComputer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/SplineMesh.h"

namespace Engine {

REGISTER_DATA(SplinePoint, "SplinePoint") {
    t.Field("position", &SplinePoint::position);
    t.Field("normal", &SplinePoint::normal);
    t.Field("size", &SplinePoint::size);
    t.Field("color", &SplinePoint::color);
}
REGISTER_COMPONENT(SplineComputer, "SplineComputer") {
    t.Field("points", &SplineComputer::points);
    t.Field("worldSpace", &SplineComputer::worldSpace);
}

void SplineComputer::SetPoints(const std::vector<SplinePoint>& p) {
    points = p;
    ++version;
}

// Needs at least one point, since the clamp has no valid range otherwise; Evaluate returns early
// when there are none.
Vector3 SplineComputer::At(int i) const {
    const Vector3& p = points[static_cast<size_t>(std::clamp(i, 0, pointCount() - 1))].position;
    return worldSpace ? p : transform().TransformPoint(p);
}

float SplineComputer::PointPercent(int index) const {
    const int n = pointCount();
    return n > 1 ? static_cast<float>(std::clamp(index, 0, n - 1)) / static_cast<float>(n - 1) : 0.0f;
}

SplineSample SplineComputer::Evaluate(float percent) const {
    SplineSample s;
    const int n = pointCount();
    if (n == 0) return s;
    if (n == 1) {
        s.position = At(0);
        s.normal = points[0].normal;
        s.size = points[0].size;
        s.color = points[0].color;
        return s;
    }
    // With 4 points, percent 0.5 gives f = 1.5: segment 1 at t = 0.5. At percent 1, f = 3 would
    // start a segment past the end, so i is held at 2 and t becomes 1.
    const float f = Mathf::Clamp01(percent) * static_cast<float>(n - 1);
    const int i = std::min(static_cast<int>(std::floor(f)), n - 2);
    const float t = f - static_cast<float>(i);
    const Vector3 p1 = At(i), p2 = At(i + 1);
    // Missing neighbours at the ends are mirrored so the end tangents point along the curve.
    const Vector3 p0 = i > 0 ? At(i - 1) : p1 * 2.0f - p2;
    const Vector3 p3 = i + 2 < n ? At(i + 2) : p2 * 2.0f - p1;
    const float t2 = t * t, t3 = t2 * t;
    s.position = 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                         (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
    const Vector3 d = 0.5f * ((-p0 + p2) + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (2.0f * t) +
                              (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (3.0f * t2));
    // Coincident points can make the derivative vanish. The chord then gives the direction, and
    // its tiny x offset keeps normalize away from a zero vector.
    s.direction = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::normalize(p2 - p1 + Vector3(1e-6f, 0, 0));
    const SplinePoint& a = points[static_cast<size_t>(i)];
    const SplinePoint& b = points[static_cast<size_t>(i + 1)];
    Vector3 nrm = a.normal + (b.normal - a.normal) * t;
    if (!worldSpace) nrm = transform().TransformDirection(nrm);
    // Opposite normals cancel halfway between two points, so up stands in for them.
    s.normal = glm::length(nrm) > 1e-6f ? glm::normalize(nrm) : Vector3(0, 1, 0);
    s.size = Mathf::LerpUnclamped(a.size, b.size, t);
    s.color = Lerp(a.color, b.color, t);
    return s;
}

void SplineComputer::RebuildImmediate() {
    for (SplineMesh* m : gameObject()->GetComponents<SplineMesh>()) m->Rebuild();
}

}  // namespace Engine
