/*
 * Turns a plank's size, colours and seed into triangles, and while it cracks adds a tremble, a sag
 * and a widening dark split. SetCracking stamps the start, and Build works from the game time
 * elapsed since then. One offset is added throughout, so the parts shake together.
 */
#include "art/PlankArt.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void PlankArt::SetCracking(bool on) {
    // Only a change from off to on stamps the time, so repeating the call on a cracking plank does
    // not restart the split.
    if (on && !cracking) crackStart = Engine::Time::time();
    cracking = on;
    Invalidate();
}

void PlankArt::Build(VectorShape& shape) {
    const Vector2 h = size * 0.5f;
    const float t = cracking ? static_cast<float>(Engine::Time::time() - crackStart) : 0.0f;
    // A tremble that grows as the plank gives way.
    const float shake = cracking ? std::min(0.05f, 0.02f + t * 0.08f) * std::sin(t * 70.0f) : 0.0f;
    // The swing grows from 0.02 to its 0.05 limit in 0.375 s; the sag reaches 0.06 after 0.6 s.
    const Vector2 o{shake, cracking ? -std::min(0.06f, t * 0.1f) : 0.0f};
    shape.Box(o + Vector2(-h.x, -h.y), o + Vector2(h.x, h.y), Shade(woodColor, -0.3f), Shade(woodColor, 0.1f));
    shape.Box(o + Vector2(-h.x, h.y - 0.05f), o + Vector2(h.x, h.y), Shade(woodColor, 0.3f), Shade(woodColor, 0.3f));
    // Seeded afresh on each build, so the grain stays put while the plank trembles. Adding or
    // reordering draws below changes the grain.
    ArtRandom rnd(static_cast<unsigned>(seed));
    for (int k = 0; k < 3; ++k) {
        const float y = -h.y * 0.6f + h.y * 1.2f * (static_cast<float>(k) + rnd.Range(0.2f, 0.8f)) / 3.0f;
        const float x0 = -h.x + rnd.Range(0.05f, 0.3f) * size.x, x1 = h.x - rnd.Range(0.05f, 0.3f) * size.x;
        shape.Band({o + Vector2(x0, y), o + Vector2((x0 + x1) * 0.5f, y + rnd.Range(-0.02f, 0.02f)), o + Vector2(x1, y)},
                   0.025f, WithAlpha(grainColor, 0.7f), WithAlpha(grainColor, 0.7f));
    }
    // Rope lashings near both ends, a nail in each.
    for (float s : {-1.0f, 1.0f}) {
        // The nail sits 0.14 inward of its lashing: at size.x = 1 the left lashing is at -0.38 and
        // its nail at -0.24.
        const float x = s * (h.x - 0.12f);
        shape.Box(o + Vector2(x - 0.05f, -h.y - 0.03f), o + Vector2(x + 0.05f, h.y + 0.03f), Shade(ropeColor, -0.2f), ropeColor);
        shape.Ellipse(o + Vector2(x - s * 0.14f, 0), {0.03f, 0.03f}, 8, Color::Hex(0x495057), Color::Hex(0x212529));
    }
    if (cracking) {
        // The split, opening as time goes on.
        const float w = 0.02f + std::min(0.05f, t * 0.08f);
        shape.Band({o + Vector2(-0.08f, h.y), o + Vector2(0.04f, h.y * 0.3f), o + Vector2(-0.05f, -h.y * 0.2f),
                    o + Vector2(0.06f, -h.y)},
                   w, Color::Hex(0x2b1a0e), Color::Hex(0x2b1a0e));
    }
}

}  // namespace Project::Art

using Project::Art::PlankArt;
REGISTER_COMPONENT(PlankArt, "PlankArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &PlankArt::size);
    t.Field("woodColor", &PlankArt::woodColor);
    t.Field("grainColor", &PlankArt::grainColor);
    t.Field("ropeColor", &PlankArt::ropeColor);
    t.Field("seed", &PlankArt::seed);
}
