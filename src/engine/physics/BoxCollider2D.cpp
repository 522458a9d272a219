/*
 * Builds the box as a four-corner Box2D polygon in the space of the body it is given, after
 * refusing sizes and positions that cannot be used.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace Engine {

REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("size", &BoxCollider2D::size);
    t.Field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void BoxCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    const float w = std::fabs(size.x * frame.scale.x), h = std::fabs(size.y * frame.scale.y);
    // Written as a negated "larger than" so that a NaN size fails too, since comparisons with NaN
    // are false.
    if (!(w > 2 * b2_linearSlop && h > 2 * b2_linearSlop)) {
        ShapeError("size must be larger than zero");
        return;
    }
    const Vector2 half = size * 0.5f;
    const Vector2 corners[4] = {offset + Vector2(-half.x, -half.y), offset + Vector2(half.x, -half.y),
                                offset + Vector2(half.x, half.y), offset + Vector2(-half.x, half.y)};
    Vector2 mapped[4];
    for (int i = 0; i < 4; ++i) mapped[i] = frame.Map(corners[i]);
    if (!WorldRange::Holds(mapped)) {
        ShapeError(WorldRange::kOutside);
        return;
    }
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i) v[i].Set(mapped[i].x, mapped[i].y);
    b2PolygonShape shape;
    // Set builds the convex hull itself, so corners that a negative scale has put in clockwise
    // order still give a valid polygon.
    shape.Set(v, 4);
    shape.m_radius = std::max(edgeRadius, b2_polygonRadius);
    // CreateFixture clones the shape, so pointing at a local is enough.
    def.shape = &shape;
    AddFixture(body, def);
}

}  // namespace Engine
