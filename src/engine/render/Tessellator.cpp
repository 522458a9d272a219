/*
 * Builds the outlines and index lists from which round shapes, filled polygons and thick lines are
 * drawn. Circle and RoundedBox write counter-clockwise points that Triangulate can cut into index
 * triples. Stroke goes straight to vertices and indices, taking its disc sizes from SegmentsFor
 * and its disc points from a per-thread cache. The outline and triangulation calls clear their
 * output first, while Stroke appends, so several strokes can share one pair of buffers.
 */
#include "engine/render/Tessellator.h"

#include <cmath>

namespace Engine {

// The floor shrinks with the arc: 12 segments for a full circle, 3 for a quarter. A full circle of
// radius 50 has about 314 pixels of arc and gets 79 segments; the cap of 256 is reached near
// radius 163.
int Tessellator::SegmentsFor(float radiusPixels, float arcDegrees) {
    const float arcPixels = std::fabs(radiusPixels) * Mathf::Deg2Rad * arcDegrees;
    const int minimum = std::max(3, static_cast<int>(12.0f * arcDegrees / 360.0f));
    return std::clamp(static_cast<int>(std::ceil(arcPixels / 4.0f)), minimum, 256);
}

void Tessellator::Circle(float radius, int segments, std::vector<Vector2>& out) {
    out.clear();
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        // The last point stops one step short of the first, so the closing edge is implied and no
        // point is repeated.
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
}

void Tessellator::RoundedBox(Vector2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vector2>& out) {
    out.clear();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // A corner radius stops at half the shorter side: a 4 by 2 box asked for radius 5 gets 1.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));
    if (r <= 0 || segmentsPerCorner < 1) {
        out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        return;
    }
    // Starts at the corner with high x and low y and goes counter-clockwise, to match the start
    // angles -90, 0, 90 and 180. Each arc includes both its ends, giving 4 * (segmentsPerCorner +
    // 1) points; the straight sides are the joins between arcs.
    const Vector2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
    for (int c = 0; c < 4; ++c) {
        const float start = -90.0f + 90.0f * static_cast<float>(c);
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(segmentsPerCorner)) * Mathf::Deg2Rad;
            out.push_back(centres[c] + Vector2(std::cos(a), std::sin(a)) * r);
        }
    }
}

namespace {
// Twice the signed area of a, b, c: positive when they run counter-clockwise.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
// Needs a counter-clockwise triangle; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

bool Tessellator::Triangulate(const std::vector<Vector2>& outline, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(outline.size());
    if (n < 3) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = outline[static_cast<size_t>(i)], b = outline[static_cast<size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-12f) return false;
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = area > 0 ? i : n - 1 - i;  // counter-clockwise
    auto P = [&](int i) { return outline[static_cast<size_t>(i)]; };
    int guard = 0;
    // Each pass cuts off one ear and searches the shorter ring again from its start, so a complete
    // run over n points yields n - 2 triangles.
    while (v.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const size_t m = v.size();
        for (size_t i = 0; i < m; ++i) {
            const int a = v[(i + m - 1) % m], b = v[i], c = v[(i + 1) % m];
            if (Cross(P(a), P(b), P(c)) <= 0) continue;  // reflex corner: not an ear
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                const int q = v[k];
                if (q == a || q == b || q == c) continue;
                if (InTriangle(P(q), P(a), P(b), P(c))) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was found
    }
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
    return !out.empty();
}

namespace {
// The unit circle's points for `seg` segments (12 to 256), worked out once per count: the same
// cos/sin figures a disc would otherwise compute for every point of every stroke in every frame.
const std::vector<Vector2>& UnitCircle(int seg) {
    static thread_local std::vector<Vector2> circles[257];
    std::vector<Vector2>& c = circles[std::clamp(seg, 0, 256)];
    if (c.empty())
        for (int s = 0; s < seg; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(seg);
            c.emplace_back(std::cos(a), std::sin(a));
        }
    return c;
}
}  // namespace

// Needs a width and a colour for every point. The indices count from the start of `vertices`,
// including what earlier calls left there.
void Tessellator::Stroke(const std::vector<Vector2>& pts, const std::vector<float>& widths, const std::vector<SDL_Color>& colors,
                         std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const size_t n = pts.size();
    if (n == 0) return;
    auto vert = [&](Vector2 p, SDL_Color c) {
        vertices.push_back({{p.x, p.y}, c, {0, 0}});
        return static_cast<int>(vertices.size() - 1);
    };
    // Quads along the segments.
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector2 d = pts[i + 1] - pts[i];
        const float len = glm::length(d);
        // Coinciding points give no direction to build a normal from; their discs below still get
        // drawn.
        if (len < 1e-4f) continue;
        Vector2 nrm(-d.y / len, d.x / len);
        const float w0 = widths[i] * 0.5f, w1 = widths[i + 1] * 0.5f;
        // From (0,0) to (10,0) with width 4 the normal is (0,1), and the corners a, b, c, e are
        // (0,2), (0,-2), (10,-2), (10,2).
        const int a = vert(pts[i] + nrm * w0, colors[i]);
        const int b = vert(pts[i] - nrm * w0, colors[i]);
        const int c = vert(pts[i + 1] - nrm * w1, colors[i + 1]);
        const int e = vert(pts[i + 1] + nrm * w1, colors[i + 1]);
        for (int k : {a, b, c, a, c, e}) indices.push_back(k);
    }
    // A disc at every point fills the wedge of each bend and rounds the ends.
    for (size_t i = 0; i < n; ++i) {
        const float r = widths[i] * 0.5f;
        if (r < 0.25f) continue;
        const int seg = SegmentsFor(r);
        const std::vector<Vector2>& unit = UnitCircle(seg);
        const int centre = vert(pts[i], colors[i]);
        const int first = static_cast<int>(vertices.size());
        const size_t vbase = vertices.size(), ibase = indices.size();
        vertices.resize(vbase + static_cast<size_t>(seg));
        indices.resize(ibase + 3 * static_cast<size_t>(seg));
        // Taken after both resizes, because growing a vector can move its storage.
        SDL_Vertex* vo = vertices.data() + vbase;
        int* io = indices.data() + ibase;
        for (int s = 0; s < seg; ++s) {
            const Vector2 p = pts[i] + unit[static_cast<size_t>(s)] * r;
            vo[s] = {{p.x, p.y}, colors[i], {0, 0}};
            // The modulo closes the fan: with 12 segments the last triangle joins point 11 to
            // point 0.
            io[3 * s] = centre, io[3 * s + 1] = first + s, io[3 * s + 2] = first + (s + 1) % seg;
        }
    }
}

}  // namespace Engine
