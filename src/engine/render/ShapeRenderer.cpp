/*
 * Draws a circle, rounded box or polygon as one untextured, single-colour mesh in the world. Draw
 * picks a segment count from the shape's on-screen size, rebuilds the cached local outline and
 * triangle indices when the values they were built from differ, then transforms the outline and
 * hands it to the DrawList. LocalBounds works from the shape's fields alone, so it needs no
 * earlier Draw.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

ENGINE_ENUM_NAMES(Engine::ShapeType, {"Circle", Engine::ShapeType::Circle}, {"RoundedBox", Engine::ShapeType::RoundedBox},
                  {"Polygon", Engine::ShapeType::Polygon});

namespace Engine {

REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer") {
    t.Inherit<Renderer>();
    t.Field("shape", &ShapeRenderer::shape);
    t.Field("radius", &ShapeRenderer::radius);
    t.Field("size", &ShapeRenderer::size);
    t.Field("cornerRadius", &ShapeRenderer::cornerRadius);
    t.Field("points", &ShapeRenderer::points);
}

// Gives the box in local units, before the transform; a size of (4, 2) yields (-2, -1) to (2, 1).
// Absolute values keep lo below hi for a negative radius or size. A polygon without points returns
// false and leaves both outputs untouched.
bool ShapeRenderer::LocalBounds(Vector2& lo, Vector2& hi) const {
    switch (shape) {
        case ShapeType::Circle: lo = Vector2(-std::fabs(radius)), hi = Vector2(std::fabs(radius)); return true;
        case ShapeType::RoundedBox: hi = glm::abs(size) * 0.5f, lo = -hi; return true;
        case ShapeType::Polygon:
            if (points.empty()) return false;
            lo = hi = points[0];
            for (const Vector2& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
            return true;
    }
    return false;
}

void ShapeRenderer::Draw(DrawList& list) {
    const Transform& t = transform();
    const Vector3 centre = t.position();
    const Vector3 scale = t.lossyScale();
    // The larger axis scale sets the detail, so a stretched shape gets enough segments along its
    // longest direction.
    const float scaleMax = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const float ppu = list.PixelsPerUnit(centre) * scaleMax;
    int segments = 0;
    float a = 0, b = 0, c = 0;
    switch (shape) {
        case ShapeType::Circle:
            segments = Tessellator::SegmentsFor(radius * ppu);
            a = radius;
            break;
        case ShapeType::RoundedBox:
            segments = cornerRadius > 0 ? Tessellator::SegmentsFor(cornerRadius * ppu, 90) : 0;
            a = size.x, b = size.y, c = cornerRadius;
            break;
        case ShapeType::Polygon: break;
    }
    // Re-tessellate only when the shape or its on-screen detail changed.
    if (!built) built = std::make_unique<Built>();
    // These names are references into the cache, so assigning them below updates what the next
    // Draw compares against.
    auto& [outline, indices, verts, builtSegments, builtShape, builtA, builtB, builtC, builtPoints] = *built;
    if (segments != builtSegments || shape != builtShape || a != builtA || b != builtB || c != builtC ||
        (shape == ShapeType::Polygon && points.size() != builtPoints) || outline.empty()) {
        if (shape == ShapeType::Circle) Tessellator::Circle(radius, segments, outline);
        else if (shape == ShapeType::RoundedBox) Tessellator::RoundedBox(size, cornerRadius, segments, outline);
        else outline = points;
        indices.clear();
        if (shape == ShapeType::Polygon) {
            Tessellator::Triangulate(outline, indices);
        } else {
            // A fan around the centre (these outlines are convex).
            outline.insert(outline.begin(), Vector2(0, 0));
            // n leaves out the centre just inserted at index 0. The modulo closes the fan: with n
            // = 4 the last triangle is 0, 4, 1.
            const int n = static_cast<int>(outline.size()) - 1;
            for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
        }
        builtSegments = segments, builtShape = shape, builtA = a, builtB = b, builtC = c, builtPoints = points.size();
    }
    const Matrix4& m = t.localToWorldMatrix();
    // Positions and colour are refilled on every draw, so moving, rotating or recolouring needs no
    // new tessellation.
    verts.resize(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        verts[i] = {Vector3(m * Vector4(outline[i].x, outline[i].y, 0, 1)), color, {0, 0}};
    list.AddWorld(nullptr, verts.data(), verts.size(), indices.data(), indices.size(), sortingOrder, SortDepth(list));
}

}  // namespace Engine
