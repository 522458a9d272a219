/*
 * Builds one strip of background scenery in local space, centred on x = 0, with Build choosing the
 * painter by kind. The hills, city and cloud painters each start a fresh ArtRandom from the seed,
 * so the same fields give the same picture on every build. Their random draws come from one
 * sequence, so adding, removing or reordering a draw changes everything placed after it. Hills and
 * buildings are also filled from the base down to the floor, which leaves no gap under them.
 */
#include "art/ParallaxLayer.h"

#include "engine/core/Registry.h"

#include <cmath>

ENGINE_ENUM_NAMES(Project::Art::ParallaxKind, {"Sky", Project::Art::ParallaxKind::Sky},
                  {"Hills", Project::Art::ParallaxKind::Hills}, {"Mesas", Project::Art::ParallaxKind::Mesas},
                  {"City", Project::Art::ParallaxKind::City}, {"Clouds", Project::Art::ParallaxKind::Clouds});

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

// There is no default case: a new kind needs a case here as well as its entry in the name table
// above, or it draws nothing.
void ParallaxLayer::Build(VectorShape& shape) {
    switch (kind) {
        case ParallaxKind::Sky: BuildSky(shape); break;
        case ParallaxKind::Hills: BuildHills(shape, false); break;
        case ParallaxKind::Mesas: BuildHills(shape, true); break;
        case ParallaxKind::City: BuildCity(shape); break;
        case ParallaxKind::Clouds: BuildClouds(shape); break;
    }
}

void ParallaxLayer::BuildSky(VectorShape& shape) const {
    // Three bands, so the horizon glows a little lighter than a straight blend would.
    const float x0 = -width / 2, x1 = width / 2;
    const float y0 = baseHeight, y1 = baseHeight + height * 0.45f, y2 = baseHeight + height;
    // The accent's alpha serves as the mixing weight here, not as transparency: at 0.5 the horizon
    // is halfway between the bottom and accent colours. Both boxes have bottomColor at y1, so they
    // join without a seam.
    const Color horizon = Engine::Lerp(bottomColor, accentColor, accentColor.a);
    shape.Box({x0, y0}, {x1, y1}, WithAlpha(horizon, 1), WithAlpha(bottomColor, 1));
    shape.Box({x0, y1}, {x1, y2}, WithAlpha(bottomColor, 1), topColor);
}

void ParallaxLayer::BuildHills(VectorShape& shape, bool mesas) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    const float x0 = -width / 2, x1 = width / 2;
    const float step = std::max(detail / 40, 0.25f);
    const float p1 = rnd.Range(0, 6.28f), p2 = rnd.Range(0, 6.28f), p3 = rnd.Range(0, 6.28f);
    // The main wave repeats every `detail` units; the 2.3 and 5.1 multiples below do not line up
    // with it, which hides the repetition.
    const float k = 2 * Engine::Mathf::PI / std::max(detail, 0.5f);
    std::vector<Vector2> ridge;
    // The half step of slack keeps the last point when rounding in the repeated addition carries x
    // slightly past x1.
    for (float x = x0; x <= x1 + step * 0.5f; x += step) {
        // The three weights add up to 1, so n stays within -1 to 1 before it is remapped.
        float n = 0.55f * std::sin(x * k + p1) + 0.3f * std::sin(x * k * 2.3f + p2) + 0.15f * std::sin(x * k * 5.1f + p3);
        n = n * 0.5f + 0.5f;  // 0..1
        // The jump at 0.55 makes the cliff: the low side ends at 0.415 and the high side starts at
        // about 0.905. Each side keeps a little of the wave, so neither is perfectly level.
        if (mesas) n = n > 0.55f ? 0.85f + 0.1f * n : 0.25f + 0.3f * n;  // flat tops, steep sides
        ridge.push_back({x, baseHeight + height * (0.35f + 0.65f * n)});
    }
    shape.Skyline(ridge, baseHeight, topColor, bottomColor);
    shape.Box({x0, floor}, {x1, baseHeight}, bottomColor, bottomColor);
    // A light rim along the ridge where the sun catches it.
    shape.Band(ridge, std::max(height * 0.03f, 0.08f), accentColor, WithAlpha(accentColor, 0));
}

void ParallaxLayer::BuildCity(VectorShape& shape) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    float x = -width / 2;
    while (x < width / 2) {
        // Buildings take 92% of their slot and leave the rest as a gap. x moves on by w, so
        // `detail` must be positive for the loop to end.
        const float w = detail * rnd.Range(0.55f, 1.3f);
        const float h = height * rnd.Range(0.35f, 1.0f);
        const Vector2 lo(x, baseHeight), hi(x + w * 0.92f, baseHeight + h);
        shape.Box(lo, hi, bottomColor, topColor);
        shape.Box({lo.x, floor}, {hi.x, lo.y}, bottomColor, bottomColor);
        // Lit windows on a grid; about a third of them are on.
        const float cell = std::max(detail * 0.18f, 0.3f);
        // Stopping one cell short of the roof and the right wall keeps each window, 0.6 by 0.8 of
        // a cell, inside the building.
        for (float wy = baseHeight + cell; wy < hi.y - cell; wy += cell * 1.6f)
            for (float wx = lo.x + cell * 0.6f; wx < hi.x - cell; wx += cell * 1.4f)
                if (rnd.Next() < 0.33f) shape.Box({wx, wy}, {wx + cell * 0.6f, wy + cell * 0.8f}, accentColor, accentColor);
        x += w;
    }
}

void ParallaxLayer::BuildClouds(VectorShape& shape) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    for (float x = -width / 2 + rnd.Range(0, detail); x < width / 2; x += detail * rnd.Range(0.8f, 1.6f)) {
        const float y = baseHeight + rnd.Range(0, height);
        const float s = detail * rnd.Range(0.12f, 0.22f);
        // Next stays below 1, so a cloud has 3, 4 or 5 puffs.
        const int puffs = 3 + static_cast<int>(rnd.Next() * 3);
        // A flat shaded underside, then the puffs on top of it.
        shape.Ellipse({x + s * puffs * 0.45f, y - s * 0.15f}, {s * puffs * 0.6f, s * 0.45f}, 20, accentColor,
                      WithAlpha(accentColor, 0));
        for (int i = 0; i < puffs; ++i) {
            // The middle puff is 1.3 times larger, which gives the cloud its dome. Puffs stand 0.9
            // s apart with radii of at least 0.7 s, so neighbours overlap.
            const float r = s * rnd.Range(0.7f, 1.15f) * (i == puffs / 2 ? 1.3f : 1.0f);
            shape.Ellipse({x + s * 0.9f * static_cast<float>(i), y + r * 0.35f}, {r, r * 0.85f}, 20, topColor,
                          bottomColor);
        }
    }
}

}  // namespace Project::Art

using Project::Art::ParallaxLayer;
REGISTER_COMPONENT(ParallaxLayer, "ParallaxLayer") {
    t.Inherit<Engine::Renderer>();
    t.Field("kind", &ParallaxLayer::kind);
    t.Field("width", &ParallaxLayer::width);
    t.Field("baseHeight", &ParallaxLayer::baseHeight);
    t.Field("height", &ParallaxLayer::height);
    t.Field("floor", &ParallaxLayer::floor);
    t.Field("detail", &ParallaxLayer::detail);
    t.Field("topColor", &ParallaxLayer::topColor);
    t.Field("bottomColor", &ParallaxLayer::bottomColor);
    t.Field("accentColor", &ParallaxLayer::accentColor);
    t.Field("seed", &ParallaxLayer::seed);
}
