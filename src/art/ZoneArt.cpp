/*
 * Draws a glow in three side-by-side strips, then a bright line along the bottom and a row of
 * chevrons pointing towards +x. The strips share their corner colours where they meet, so the
 * column shows no seams.
 */
#include "art/ZoneArt.h"

#include "engine/core/Registry.h"

#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void ZoneArt::Build(VectorShape& shape) {
    const Vector2 h = size * 0.5f;
    // Fading to the same colour at alpha 0, rather than to black, keeps the upper part from
    // turning dark.
    const Color clear = WithAlpha(glowColor, 0);
    // The column, a little stronger in the middle than at its sides.
    const float edge = std::min(0.4f, h.x * 0.3f);
    shape.Quad({-h.x, -h.y}, {-h.x + edge, -h.y}, {-h.x + edge, h.y}, {-h.x, h.y}, WithAlpha(glowColor, glowColor.a * 0.4f),
               glowColor, clear, clear);
    shape.Quad({-h.x + edge, -h.y}, {h.x - edge, -h.y}, {h.x - edge, h.y}, {-h.x + edge, h.y}, glowColor, glowColor, clear,
               clear);
    shape.Quad({h.x - edge, -h.y}, {h.x, -h.y}, {h.x, h.y}, {h.x - edge, h.y}, glowColor,
               WithAlpha(glowColor, glowColor.a * 0.4f), clear, clear);
    const Color line = WithAlpha(Shade(glowColor, 0.45f), std::min(1.0f, glowColor.a * 2.4f));
    shape.Box({-h.x, -h.y}, {h.x, -h.y + 0.09f}, line, line);
    for (int i = 0; i < static_cast<int>(chevrons); ++i) {
        // Centres of equal slots: 3 chevrons on a width of 3 stand at -1, 0 and 1. With 0 chevrons
        // the loop does not run, so nothing is divided by zero.
        const float x = -h.x + (static_cast<float>(i) + 0.5f) * size.x / chevrons;
        const float y = -h.y + 0.45f;
        const int a = shape.Vertex({x - 0.18f, y - 0.16f}, line), b = shape.Vertex({x + 0.14f, y}, line);
        const int c = shape.Vertex({x - 0.18f, y + 0.16f}, line), d = shape.Vertex({x - 0.06f, y}, line);
        // Both triangles share the edge from the notch d to the tip b, which leaves the back open.
        shape.Triangle(a, b, d);
        shape.Triangle(d, b, c);
    }
}

}  // namespace Project::Art

using Project::Art::ZoneArt;
REGISTER_COMPONENT(ZoneArt, "ZoneArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &ZoneArt::size);
    t.Field("glowColor", &ZoneArt::glowColor);
    t.Field("chevrons", &ZoneArt::chevrons);
}
