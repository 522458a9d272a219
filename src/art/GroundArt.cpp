#include "art/GroundArt.h"

#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

namespace {

bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float SignedArea(const std::vector<Vector2>& poly) {
    float a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a * 0.5f;
}

}  // namespace

std::vector<Vector2> GroundArt::Outline() const {
    if (points.size() >= 3) return points;
    const Vector2 h = size * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

void GroundArt::Build(VectorShape& shape) {
    const std::vector<Vector2> outline = Outline();
    if (outline.size() < 3) return;
    float lo = outline[0].y, hi = outline[0].y, left = outline[0].x, right = outline[0].x;
    for (const Vector2& p : outline) {
        lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        left = std::min(left, p.x), right = std::max(right, p.x);
    }
    // The body: its colour goes from the edge colour's shadow at the top to the deep colour below; the
    // gradient spans at most 5 units so that tall pieces stay dark where nobody looks.
    shape.PolygonGradient(outline, std::max(lo, hi - 5.0f), bottomColor, hi, topColor);

    // Stones: a few per square unit, kept off the edge band.
    const float ccw = SignedArea(outline) > 0 ? 1.0f : -1.0f;
    ArtRandom rnd(static_cast<unsigned>(seed) * 7919u + static_cast<unsigned>(std::fabs(left) * 13));
    // Only the top six units are ever seen; the stones stay there.
    const float area = std::min(std::fabs(SignedArea(outline)), (right - left) * 6.0f);
    const int stones = std::min(160, static_cast<int>(area * 0.5f));
    for (int i = 0; i < stones; ++i) {
        const Vector2 p(rnd.Range(left + 0.2f, right - 0.2f), rnd.Range(std::max(lo + 0.2f, hi - 6.0f), hi));
        if (!Inside(outline, p) || !Inside(outline, p + Vector2(0, edgeWidth + 0.25f))) {
            rnd.Next(), rnd.Next();
            continue;
        }
        const float r = rnd.Range(0.05f, 0.14f);
        const Color c = rnd.Next() < 0.3f ? Color(1, 1, 1, stoneColor.a * 0.6f) : stoneColor;
        shape.Ellipse(p, {r * 1.4f, r}, 6, c, c);
    }

    // Edges that face up get the surface band (inside the outline) and, for grass, tufts above it.
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        const Vector2 d = b - a;
        const float len = glm::length(d);
        if (len < 1e-3f) continue;
        const Vector2 outward = Vector2(d.y, -d.x) * (ccw / len);
        if (outward.y < 0.35f) continue;
        // Run the band left to right so its left side is up.
        const Vector2 s = a.x <= b.x ? a : b, e = a.x <= b.x ? b : a;
        const Vector2 in = -outward * edgeWidth;
        shape.Quad(s, e, e + in, s + in, edgeColor, edgeColor, Shade(edgeColor, -0.15f), Shade(edgeColor, -0.15f));
        const Vector2 lip = -outward * 0.07f;
        shape.Quad(s + in, e + in, e + in + lip, s + in + lip, Shade(edgeColor, -0.55f), Shade(edgeColor, -0.55f),
                   WithAlpha(Shade(edgeColor, -0.6f), 0), WithAlpha(Shade(edgeColor, -0.6f), 0));
        shape.Quad(s - lip * 0.6f, e - lip * 0.6f, e, s, Shade(edgeColor, 0.35f), Shade(edgeColor, 0.35f),
                   Shade(edgeColor, 0.2f), Shade(edgeColor, 0.2f));
        if (!tufts) continue;
        const Vector2 dir = (e - s) / len;
        for (float t = rnd.Range(0.1f, 0.4f); t < len - 0.1f; t += rnd.Range(0.25f, 0.6f)) {
            const Vector2 base = s + dir * t;
            const float h = rnd.Range(0.08f, 0.18f), w = rnd.Range(0.05f, 0.09f);
            const int v0 = shape.Vertex(base - dir * w, edgeColor);
            const int v1 = shape.Vertex(base + dir * w, edgeColor);
            const int v2 = shape.Vertex(base + outward * h + dir * rnd.Range(-0.05f, 0.05f), Shade(edgeColor, 0.25f));
            shape.Triangle(v0, v1, v2);
        }
    }
}

}  // namespace Project::Art

using Project::Art::GroundArt;
REGISTER_COMPONENT(GroundArt, "GroundArt") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &GroundArt::size);
    t.Field("points", &GroundArt::points);
    t.Field("topColor", &GroundArt::topColor);
    t.Field("bottomColor", &GroundArt::bottomColor);
    t.Field("edgeColor", &GroundArt::edgeColor);
    t.Field("stoneColor", &GroundArt::stoneColor);
    t.Field("edgeWidth", &GroundArt::edgeWidth);
    t.Field("tufts", &GroundArt::tufts);
    t.Field("seed", &GroundArt::seed);
}
