/*
 * Builds one still background picture, chosen by kind, and keeps it until Invalidate asks for
 * another. Apart from the sky, each builder starts its own ArtRandom from seed and takes values
 * from it in a fixed order, so the same settings give the same picture. Adding, removing or
 * reordering a draw therefore changes the shapes that follow it.
 */
#include "art/ParallaxLayer.h"

#include "engine/core/Registry.h"

#include <cmath>

// A new kind needs an entry here as well as a case in Build.
ENGINE_ENUM_NAMES(Project::Art::ParallaxKind, {"Sky", Project::Art::ParallaxKind::Sky},
                  {"Hills", Project::Art::ParallaxKind::Hills}, {"Mesas", Project::Art::ParallaxKind::Mesas},
                  {"City", Project::Art::ParallaxKind::City}, {"Clouds", Project::Art::ParallaxKind::Clouds},
                  {"Peaks", Project::Art::ParallaxKind::Peaks});

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void ParallaxLayer::Build(VectorShape& shape) {
    switch (kind) {
        case ParallaxKind::Sky: BuildSky(shape); break;
        case ParallaxKind::Hills: BuildHills(shape, false); break;
        case ParallaxKind::Mesas: BuildHills(shape, true); break;
        case ParallaxKind::City: BuildCity(shape); break;
        case ParallaxKind::Clouds: BuildClouds(shape); break;
        case ParallaxKind::Peaks: BuildPeaks(shape); break;
    }
}

void ParallaxLayer::BuildSky(VectorShape& shape) const {
    // Three bands, so the horizon glows a little lighter than a straight blend would.
    const float x0 = -width / 2, x1 = width / 2;
    const float y0 = baseHeight, y1 = baseHeight + height * 0.45f, y2 = baseHeight + height;
    // The accent's alpha serves as the blend weight here, not as transparency: at 0.5 the horizon
    // is halfway between the bottom and accent colours. The boxes then force it opaque.
    const Color horizon = Engine::Lerp(bottomColor, accentColor, accentColor.a);
    shape.Box({x0, y0}, {x1, y1}, WithAlpha(horizon, 1), WithAlpha(bottomColor, 1));
    shape.Box({x0, y1}, {x1, y2}, WithAlpha(bottomColor, 1), topColor);
}

void ParallaxLayer::BuildHills(VectorShape& shape, bool mesas) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    const float x0 = -width / 2, x1 = width / 2;
    // The lower limit bounds the number of ridge points and keeps x advancing when detail is tiny.
    // With detail 6, 0.15 is raised to 0.25, about 800 steps over a width of 200.
    const float step = std::max(detail / 40, 0.25f);
    const float p1 = rnd.Range(0, 6.28f), p2 = rnd.Range(0, 6.28f), p3 = rnd.Range(0, 6.28f);
    const float k = 2 * Engine::Mathf::PI / std::max(detail, 0.5f);
    std::vector<Vector2> ridge;
    // The extra half step lets the ridge reach the right edge despite rounding in the repeated
    // additions.
    for (float x = x0; x <= x1 + step * 0.5f; x += step) {
        // The weights add up to 1, so the sum stays within -1..1 and the next line can map it to
        // 0..1.
        float n = 0.55f * std::sin(x * k + p1) + 0.3f * std::sin(x * k * 2.3f + p2) + 0.15f * std::sin(x * k * 5.1f + p3);
        n = n * 0.5f + 0.5f;  // 0..1
        // The jump at 0.55 makes the cliff: 0.5 becomes 0.40 while 0.6 becomes 0.91, so the ridge
        // goes from 61% to 94% of height within a single step.
        if (mesas) n = n > 0.55f ? 0.85f + 0.1f * n : 0.25f + 0.3f * n;  // flat tops, steep sides
        ridge.push_back({x, baseHeight + height * (0.35f + 0.65f * n)});
    }
    shape.Skyline(ridge, baseHeight, topColor, bottomColor);
    // Uses the skyline's own bottom colour so that no seam shows at baseHeight.
    shape.Box({x0, floor}, {x1, baseHeight}, bottomColor, bottomColor);
    // A light rim along the ridge where the sun catches it.
    shape.Band(ridge, std::max(height * 0.03f, 0.08f), accentColor, WithAlpha(accentColor, 0));
}

// Peaks start and end half a detail beyond the edges so that the sides of the layer are not left
// bare. Needs a positive detail, since x advances by a share of it.
void ParallaxLayer::BuildPeaks(VectorShape& shape) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    const float x0 = -width / 2, x1 = width / 2;
    shape.Box({x0, floor}, {x1, baseHeight}, bottomColor, bottomColor);
    // Peaks of varied height and width, overlapping; each a triangle shaded light on its left flank,
    // its top capped down to a ragged line.
    for (float x = x0 - detail * 0.5f; x < x1 + detail * 0.5f; x += detail * rnd.Range(0.45f, 0.8f)) {
        const float w = detail * rnd.Range(0.7f, 1.2f), h = height * rnd.Range(0.45f, 1.0f);
        const Vector2 l(x - w * 0.5f, baseHeight), r(x + w * 0.5f, baseHeight), top(x + w * rnd.Range(-0.12f, 0.12f), baseHeight + h);
        shape.PolygonGradient({l, r, top}, baseHeight, bottomColor, top.y, topColor);
        shape.Polygon({l, {top.x, baseHeight}, top}, WithAlpha(Shade(topColor, 0.15f), 0.35f));
        const float cap = rnd.Range(0.22f, 0.32f);
        // The cap's corners lie the same share of the way down both flanks, whatever the peak's
        // lean. With h 8 and cap 0.3 they are 2.4 below the top.
        const Vector2 cl = top + (l - top) * cap, cr = top + (r - top) * cap;
        // The points between the corners sit at uneven depths, which makes the edge ragged: for
        // that same peak m1 is 1.8 down, the middle 1.32 and m2 2.28.
        const Vector2 m1 = top + (cl - top) * 0.5f + Vector2(w * 0.03f, -h * cap * 0.25f);
        const Vector2 m2 = top + (cr - top) * 0.6f + Vector2(-w * 0.03f, -h * cap * 0.35f);
        shape.Polygon({cl, m1, {top.x, top.y - h * cap * 0.55f}, m2, cr, top}, accentColor);
    }
}

void ParallaxLayer::BuildCity(VectorShape& shape) const {
    ArtRandom rnd(static_cast<unsigned>(seed));
    float x = -width / 2;
    while (x < width / 2) {
        const float w = detail * rnd.Range(0.55f, 1.3f);
        const float h = height * rnd.Range(0.35f, 1.0f);
        // The building fills 92% of its slot while x moves on by all of it, leaving a gap to the
        // next one; the lower box keeps the same sides, so the gap runs down to floor.
        const Vector2 lo(x, baseHeight), hi(x + w * 0.92f, baseHeight + h);
        shape.Box(lo, hi, bottomColor, topColor);
        shape.Box({lo.x, floor}, {hi.x, lo.y}, bottomColor, bottomColor);
        // Lit windows on a grid; about a third of them are on.
        const float cell = std::max(detail * 0.18f, 0.3f);
        // Stopping a cell short of the roof and right wall keeps the windows inside. Each grid
        // place takes a random value, lit or not, so a change to the grid also alters the
        // buildings to the right.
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
        const int puffs = 3 + static_cast<int>(rnd.Next() * 3);
        // A flat shaded underside, then the puffs on top of it.
        shape.Ellipse({x + s * puffs * 0.45f, y - s * 0.15f}, {s * puffs * 0.6f, s * 0.45f}, 20, accentColor,
                      WithAlpha(accentColor, 0));
        for (int i = 0; i < puffs; ++i) {
            // The middle puff is enlarged to give the cloud a crown; with 4 puffs that is index 2.
            // Centres are 0.9 s apart, less than two typical radii, so the puffs merge.
            const float r = s * rnd.Range(0.7f, 1.15f) * (i == puffs / 2 ? 1.3f : 1.0f);
            shape.Ellipse({x + s * 0.9f * static_cast<float>(i), y + r * 0.35f}, {r, r * 0.85f}, 20, topColor,
                          bottomColor);
        }
    }
}

}  // namespace Project::Art

using Project::Art::ParallaxLayer;
REGISTER_COMPONENT(ParallaxLayer, "ParallaxLayer") {
    // Names Engine::Renderer directly; ArtRenderer, the class between, has no configured fields of
    // its own.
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
