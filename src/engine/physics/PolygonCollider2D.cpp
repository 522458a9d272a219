/*
 * Turns an outline of points into Box2D polygon fixtures. The points are mapped through the shape
 * frame, checked for range and split into pieces, and each piece becomes one fixture. All checks
 * come before the first AddFixture, so a rejected outline reports its error and adds nothing.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/core/ContentLimits.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>


namespace Engine {

REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("points", &PolygonCollider2D::points,
            [](const std::vector<Vector2>& p) { return ShapeLimits::DecomposePolygon(p).error; });
}

void PolygonCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    if (points.size() > ContentLimits::kMaxShapePoints) {  // before any work on them
        ShapeError(ShapeLimits::DecomposePolygon(points).error);
        return;
    }
    std::vector<Vector2> outline;
    outline.reserve(points.size());
    // The offset is added before mapping, so the frame acts on it as well as on the point.
    for (const Vector2& p : points) outline.push_back(frame.Map(offset + p));
    if (!WorldRange::Holds(outline)) {
        ShapeError(WorldRange::kOutside);
        return;
    }
    // Checked again where the scales above have put the points.
    const ShapeLimits::Decomposition split = ShapeLimits::DecomposePolygon(outline);
    if (!split.error.empty()) {
        ShapeError(split.error);
        return;
    }
    for (const std::vector<Vector2>& piece : split.pieces) {
        // Each piece must fit in b2_maxPolygonVertices, which the splitting has to ensure, as the
        // copy below does not check.
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
        b2PolygonShape shape;
        shape.Set(v, static_cast<int32>(piece.size()));
        def.shape = &shape;
        AddFixture(body, def);
    }
}

}  // namespace Engine
