/*
 * Builds a ribbon of vertex pairs along the SplineComputer on the same object and draws it.
 * Rebuild samples the curve and remembers the spline's revision, and LateUpdate calls it again
 * once that revision differs. Evaluate returns world positions, so Draw applies no object
 * transform and only tints the stored colours.
 */
#include "engine/render/SplineMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/SplineComputer.h"

namespace Engine {

REGISTER_COMPONENT(SplineMesh, "SplineMesh") {
    t.Inherit<Renderer>();
    t.Field("width", &SplineMesh::width);
    t.Field("samplesPerSegment", &SplineMesh::samplesPerSegment);
    t.Field("autoRebuild", &SplineMesh::autoRebuild);
}

void SplineMesh::Rebuild() {
    built.Clear();
    ++builds;
    SplineComputer* spline = gameObject()->GetComponent<SplineComputer>();
    if (!spline) return;
    builtRevision = spline->revision();
    const int n = spline->pointCount();
    if (n < 2) return;
    // 3 points at 12 samples give 12 * 2 + 1 = 25 slices, the last one closing the end. From 2
    // points up there are at least 2 slices, so the division by slices - 1 is never by zero.
    const int slices = std::max(1, samplesPerSegment) * (n - 1) + 1;
    for (int i = 0; i < slices; ++i) {
        const SplineSample s = spline->Evaluate(static_cast<float>(i) / static_cast<float>(slices - 1));
        Vector3 across = s.normal - s.direction * glm::dot(s.normal, s.direction);
        // A normal parallel to the curve leaves nothing to widen along; the cross product gives a
        // sideways direction for a curve in the x-y plane.
        if (glm::length(across) < 1e-5f) across = glm::cross(Vector3(0, 0, 1), s.direction);
        across = glm::normalize(across) * (s.size * width * 0.5f);
        built.vertices.push_back(s.position + across);
        built.vertices.push_back(s.position - across);
        built.colors.push_back(s.color);
        built.colors.push_back(s.color);
        if (i > 0) {
            // Slice i - 1 owns vertices b and b + 1, slice i the next two: i = 1 gives triangles
            // 0, 1, 3 and 0, 3, 2.
            const int b = (i - 1) * 2;
            built.triangles.insert(built.triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
}

void SplineMesh::LateUpdate() {
    SplineComputer* spline = gameObject()->GetComponent<SplineComputer>();
    if (autoRebuild && spline && spline->revision() != builtRevision) Rebuild();
}

void SplineMesh::Draw(DrawList& list) {
    if (built.vertices.empty()) return;
    verts.resize(built.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Color& c = built.colors[i];
        verts[i] = {built.vertices[i], {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}, {0, 0}};
    }
    list.AddWorld(nullptr, verts.data(), verts.size(), built.triangles.data(), built.triangles.size(), sortingOrder,
                  SortDepth(list));
}

}  // namespace Engine
