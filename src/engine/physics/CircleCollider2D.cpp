/*
 * Builds one Box2D circle in the space of the body it is given, or logs an error and adds no
 * fixture.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

namespace Engine {

REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, -3)
    // gives 1.5.
    const float r = radius * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    if (!(r > b2_linearSlop)) {
        ShapeError("radius must be larger than zero");
        return;
    }
    const Vector2 c = frame.Map(offset);
    // The negated test also refuses a NaN radius.
    if (!WorldRange::Holds(c) || !(r <= WorldRange::kMaxCoordinate)) {
        ShapeError(WorldRange::kOutside);
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    def.shape = &shape;
    AddFixture(body, def);
}

}  // namespace Engine
