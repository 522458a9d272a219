// SplineMesh: a ribbon mesh along the spline on the same object: `samplesPerSegment` slices per
// pair of control points, each as wide as the spline's size × `width` (world units) across the
// spline's normal (made square to the curve), coloured by the points' colours × `color`. It builds
// the mesh when asked (Rebuild, or the spline's RebuildImmediate); with autoRebuild it also
// rebuilds after all per-frame work of a frame in which the points changed, at most once a frame.
#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

class SplineMesh : public Renderer {
public:
    float width = 1;  // world units per unit of point size
    int samplesPerSegment = 12;
    bool autoRebuild = true;

    void Rebuild();
    const Mesh& mesh() const { return built; }
    int rebuildCount() const { return builds; }

    void LateUpdate() override;
    void Draw(DrawList& list) override;

private:
    Mesh built;
    uint64_t builtRevision = 0;
    int builds = 0;
    std::vector<DrawVertex> verts;
};

}  // namespace Engine
