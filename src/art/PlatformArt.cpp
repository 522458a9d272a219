/*
 * Builds a platform's picture from boxes, quads and ellipses laid out from half its size round the
 * origin. The parts are added back to front, so the walkway, stripes and bolts land on top of the
 * girder. Lengthening the deck adds stripes instead of stretching them, while the motor box keeps
 * its size.
 */
#include "art/PlatformArt.h"

#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void PlatformArt::Build(VectorShape& shape) {
    const Vector2 h = size * 0.5f;
    // Motor box hanging under the middle.
    shape.Box({-0.35f, -h.y - 0.28f}, {0.35f, -h.y}, Shade(boltColor, -0.3f), boltColor);
    shape.Ellipse({0, -h.y - 0.14f}, {0.08f, 0.08f}, 10, Shade(stripeColor, 0.3f), stripeColor);
    // The girder, darker underneath.
    shape.Box({-h.x, -h.y}, {h.x, h.y}, Shade(deckColor, -0.35f), deckColor);
    // Walkway on top.
    shape.Box({-h.x, h.y - 0.1f}, {h.x, h.y}, Shade(deckColor, 0.35f), Shade(deckColor, 0.5f));
    // Hazard stripes along the middle of the front.
    const float y0 = -h.y * 0.35f, y1 = h.y * 0.35f, w = 0.22f;
    shape.Box({-h.x + 0.1f, y0}, {h.x - 0.1f, y1}, Shade(boltColor, -0.2f), Shade(boltColor, -0.2f));
    // Rounded down so that the row ends inside the dark panel. At the default 3 x 0.5, 2.7 / 0.44
    // gives 6 stripes; the last starts at 0.85 and its leaning top ends at 1.175, short of the
    // panel's edge at 1.4.
    const int stripes = static_cast<int>((size.x - 0.3f) / (2 * w));
    for (int k = 0; k < stripes; ++k) {
        const float x = -h.x + 0.15f + static_cast<float>(k) * 2 * w;
        shape.Quad({x, y0}, {x + w, y0}, {x + w + (y1 - y0) * 0.6f, y1}, {x + (y1 - y0) * 0.6f, y1}, stripeColor,
                   stripeColor, stripeColor, stripeColor);
    }
    // Bolts at both ends.
    for (float s : {-1.0f, 1.0f})
        for (float y : {y0 * 1.6f, y1 * 1.6f})
            shape.Ellipse({s * (h.x - 0.07f), std::clamp(y, -h.y + 0.05f, h.y - 0.05f)}, {0.035f, 0.035f}, 8,
                          Shade(deckColor, 0.6f), boltColor);
}

}  // namespace Project::Art

using Project::Art::PlatformArt;
REGISTER_COMPONENT(PlatformArt, "PlatformArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &PlatformArt::size);
    t.Field("deckColor", &PlatformArt::deckColor);
    t.Field("stripeColor", &PlatformArt::stripeColor);
    t.Field("boltColor", &PlatformArt::boltColor);
}
