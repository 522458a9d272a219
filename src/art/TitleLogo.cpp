/*
 * Draws the title picture as coloured triangles and hands them to the canvas. Populate takes the
 * layout rectangle, has Build make the picture round the origin in a temporary shape, then moves
 * the vertices to the rectangle's centre, tints them and appends them to the caller's buffers.
 * Build works in fixed design units, so lengths that do not go through its point helper must be
 * multiplied by the same scale.
 */
#include "art/TitleLogo.h"

#include "art/VectorShape.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void TitleLogo::Build(VectorShape& shape, Vector2 size) const {
    // Drawn on a 600 x 300 design, scaled to fit the box.
    const float k = std::min(size.x / 600.0f, size.y / 300.0f);
    // Design points are measured from the centre. A 1200 x 300 box gives k = min(2, 1) = 1, so the
    // picture stays 600 wide with space at both sides.
    auto p = [k](float x, float y) { return Vector2(x * k, y * k); };
    const Color white(1, 1, 1, 1);
    // The alpha is fixed here, so the alpha of shadowColor has no effect.
    const Color shadow(shadowColor.r, shadowColor.g, shadowColor.b, 0.9f);
    // The ribbon: a parallelogram tilted up towards the goal, its ends notched like a banner.
    auto ribbon = [&](Vector2 o, Color top, Color bottom) {
        // The second and fifth points are the notches, pulled in by 40 and 30 units. They make the
        // outline concave, which is why it goes through the triangulator and not a fan.
        const std::vector<Vector2> outline{p(-290 + o.x, -120 + o.y), p(-250 + o.x, -72 + o.y),  p(-290 + o.x, -24 + o.y),
                                           p(280 + o.x, 6 + o.y),     p(250 + o.x, -42 + o.y),   p(280 + o.x, -90 + o.y)};
        shape.PolygonGradient(outline, (-120 + o.y) * k, bottom, (6 + o.y) * k, top);
    };
    ribbon({10, -12}, shadow, shadow);
    ribbon({0, 0}, Shade(ribbonColor, 0.25f), Shade(ribbonColor, -0.12f));
    // A rim of light along the ribbon's upper edge.
    shape.Band({p(-276, -30), p(266, -2)}, 4 * k, Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0.7f));

    // The car stretched over the gap: the back body on the left ledge, the front body landing right.
    const Color body = carColor, dark = Shade(carColor, -0.35f);
    // 25 points from x = -150 to 150, both ends at y = 40 and the top at 40 + 150 * 0.25 * 1.6 =
    // 100.
    std::vector<Vector2> arc;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        arc.push_back(p(-150 + 300 * t, 40 + 150 * t * (1 - t) * 1.6f));
    }
    // The dashed path of the stroke under it, as the preview draws it.
    for (int i = 0; i + 1 < static_cast<int>(arc.size()); i += 2)
        shape.Band({arc[static_cast<size_t>(i)], arc[static_cast<size_t>(i + 1)]}, 5 * k, Color(1, 1, 1, 0.55f),
                   Color(1, 1, 1, 0.55f));
    // Three points fewer at each end stop the middle body at x = -112.5 and 112.5, leaving the
    // ends to the bodies centred at -150 and 150.
    std::vector<Vector2> spline(arc.begin() + 3, arc.end() - 3);
    for (auto& q : spline) q.y += 14 * k;
    shape.Band(spline, 26 * k, body, dark);
    auto carBody = [&](Vector2 c, float tilt) {
        const float s = std::sin(tilt), co = std::cos(tilt);
        // Turns a point about the body's origin, then scales it. The centre `c` is already scaled,
        // so k applies to the offset alone.
        auto r = [&](float x, float y) { return c + Vector2(x * co - y * s, x * s + y * co) * k; };
        shape.Quad(r(-30, -4), r(30, -4), r(24, 26), r(-24, 26), dark, dark, body, body);
        shape.Quad(r(-14, 26), r(14, 26), r(8, 42), r(-8, 42), Shade(body, 0.3f), Shade(body, 0.3f), white, white);
        for (float x : {-18.0f, 18.0f}) {
            shape.Ellipse(r(x, -8), {13 * k, 13 * k}, 18, Color::Hex(0x343a40), Color::Hex(0x22223b));
            shape.Ellipse(r(x, -8), {5 * k, 5 * k}, 10, Color::Hex(0xced4da), Color::Hex(0x8d99ae));
        }
    };
    carBody(arc.front() + p(0, 14), 0.5f);
    carBody(arc.back() + p(0, 14), -0.5f);
    // Speed marks behind the back body.
    for (int i = 0; i < 3; ++i) {
        const float y = 50 + 14.0f * static_cast<float>(i);
        shape.Band({p(-230 + 12.0f * static_cast<float>(i), y), p(-190, y + 4)}, 5 * k, Color(1, 1, 1, 0.8f),
                   Color(1, 1, 1, 0.8f));
    }
}

void TitleLogo::Populate(std::vector<Engine::UIVertex>& vertices, std::vector<int>& indices, float /*scale*/) {
    Engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const Engine::Rect r = rt->rect();
    VectorShape shape;
    Build(shape, {r.width, r.height});
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const Color tint = finalColor();
    // Taken before anything is appended: the buffers may already hold vertices, and the shape's
    // indices count from 0. With 40 there already, index 3 becomes 43.
    const int base = static_cast<int>(vertices.size());
    const auto& points = shape.Points();
    const auto& colors = shape.Colors();
    for (size_t i = 0; i < points.size(); ++i) {
        const Color c = colors[i];
        vertices.push_back({centre + points[i], Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a), {0, 0}});
    }
    for (int i : shape.Indices()) indices.push_back(base + i);
}

}  // namespace Project::Art

using Project::Art::TitleLogo;
REGISTER_COMPONENT(TitleLogo, "TitleLogo") {
    t.Inherit<Engine::Graphic>();
    t.Field("ribbonColor", &TitleLogo::ribbonColor);
    t.Field("shadowColor", &TitleLogo::shadowColor);
    t.Field("carColor", &TitleLogo::carColor);
}
