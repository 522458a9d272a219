/*
 * Checks point lists meant for collision shapes and cuts closed outlines into convex pieces small
 * enough for Box2D. DecomposePolygon rejects bad input first, turns the outline counter-clockwise,
 * then keeps it whole if it is convex and well proportioned, or clips it into triangles and
 * measures each. Later steps rely on the earlier ones: the convexity test and the clipping both
 * assume a counter-clockwise outline already checked for crossings. Failures come back as text,
 * and nothing is kept between calls.
 */
#include "engine/physics/ShapeLimits.h"

#include "engine/core/ContentLimits.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Engine::ShapeLimits {
namespace {
using ContentLimits::kMaxPieceAspect;
using ContentLimits::kMaxShapePoints;
using ContentLimits::kMinShapeEdge;

constexpr size_t kMaxPiecePoints = 8;  // Box2D's b2_maxPolygonVertices

// Twice the signed area of the triangle, positive when o, a, b turn counter-clockwise: (0, 0), (1,
// 0), (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// Twice the signed area, around the first point (as Box2D works it out, so that both agree).
float TwiceArea(std::span<const Vector2> p) {
    // A counter-clockwise unit square gives 1 + 1 = 2. In a concave outline, fan triangles that
    // fall outside count as negative, so the sum still holds.
    float a = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) a += Cross(p[0], p[i], p[i + 1]);
    return a;
}

bool IsConvex(std::span<const Vector2> p) {  // counter-clockwise outline
    // Points in a straight line pass. A five-pointed star drawn in one stroke also turns left at
    // each corner, so IsSimple has to run first.
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

bool InTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
    // Points on an edge count as inside, so a point touching a candidate ear blocks it.
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    // Only a true crossing counts; sides that merely touch or lie along each other do not, and are
    // left for Triangulate to fail on.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// True when no two sides of the outline cross.
bool IsSimple(std::span<const Vector2> p) {
    const size_t n = p.size();
    // Starting at i + 2 skips the next side, which shares a point with side i. With four points,
    // sides 0 and 3 also meet, at point 0.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing side
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Ear clipping of a simple counter-clockwise outline, as triples of point indices; empty when no ear
// is left to clip (the outline is not simple after all). The search goes on from the last ear, so an
// outline without deep pockets takes time in the square of its point count.
std::vector<std::array<size_t, 3>> Triangulate(std::span<const Vector2> p) {
    std::vector<std::array<size_t, 3>> out;
    std::vector<size_t> idx(p.size());
    std::iota(idx.begin(), idx.end(), size_t{0});
    size_t i = 0, misses = 0;
    while (idx.size() > 3) {
        const size_t m = idx.size();
        // A full round without an ear means that going on would never end.
        if (misses > m) return {};
        i %= m;
        const size_t ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
        const Vector2 a = p[ia], b = p[ib], c = p[ic];
        bool ear = Cross(a, b, c) > 0;
        for (size_t k = 0; k < m && ear; ++k) {
            const size_t q = idx[k];
            if (q != ia && q != ib && q != ic && InTriangle(p[q], a, b, c)) ear = false;
        }
        if (!ear) {
            ++i;
            ++misses;
            continue;
        }
        out.push_back({ia, ib, ic});
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
        misses = 0;
        // After clipping at 3 the search resumes at 2; after clipping at 0 it resumes at the last
        // corner.
        i = i == 0 ? idx.size() - 1 : i - 1;  // the corner before may have become an ear
    }
    // Needs at least three points, which the caller ensures. The last triangle is not tested as an
    // ear, so it may be flat; the caller measures it.
    out.push_back({idx[0], idx[1], idx[2]});
    return out;
}

struct PieceShape {
    float thickness = 0;  // twice the area over the longest span
    float span = 0;       // the largest distance between two of its points
    float closest = 0;    // the smallest distance between two of its points
};

// For a triangle the thickness is its height over the longest side: sides 3, 4 and 5 give 12 / 5 =
// 2.4. A clockwise outline would come out negative and never be usable.
PieceShape Measure(std::span<const Vector2> p) {
    PieceShape s;
    s.closest = INFINITY;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j) {
            const float d = glm::distance(p[i], p[j]);
            s.span = std::max(s.span, d);
            s.closest = std::min(s.closest, d);
        }
    s.thickness = s.span > 0 ? TwiceArea(p) / s.span : 0;
    return s;
}

bool Usable(const PieceShape& s) {
    return s.closest >= kMinShapeEdge && s.thickness >= kMinShapeEdge && s.span <= s.thickness * kMaxPieceAspect;
}

std::string TooClose(size_t i, size_t j, float d) {
    return "points " + std::to_string(i) + " and " + std::to_string(j) + " are " + Number(d) + " apart (at least " +
           Number(kMinShapeEdge) + " needed)";
}
}  // namespace

Decomposition DecomposePolygon(std::span<const Vector2> points) {
    Decomposition out;
    const size_t n = points.size();
    if (n < 3) {
        out.error = "needs at least three points";
        return out;
    }
    if (n > kMaxShapePoints) {
        out.error = "has " + std::to_string(n) + " points (at most " + std::to_string(kMaxShapePoints) + ")";
        return out;
    }
    for (size_t i = 0; i < n; ++i) {
        const float d = glm::distance(points[i], points[(i + 1) % n]);
        // Written as a negation so that a NaN distance is rejected too; the area test below does
        // the same.
        if (!(d >= kMinShapeEdge)) {
            out.error = TooClose(i, (i + 1) % n, d);
            return out;
        }
    }
    std::vector<Vector2> outline(points.begin(), points.end());
    const float twiceArea = TwiceArea(outline);
    if (!(std::fabs(twiceArea) >= 2 * kMinShapeEdge * kMinShapeEdge)) {
        out.error = "the outline encloses no area";
        return out;
    }
    if (!IsSimple(outline)) {
        out.error = "the outline crosses itself";
        return out;
    }
    // Maps positions in the outline to the caller's numbering for messages. Four clockwise points
    // give 3, 2, 1, 0 after the reversal.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    if (twiceArea < 0) {
        std::reverse(outline.begin(), outline.end());
        std::reverse(order.begin(), order.end());
    }
    // A convex outline with too many points, or one too thin for its length, goes on to be cut
    // into triangles.
    if (n <= kMaxPiecePoints && IsConvex(outline) && Usable(Measure(outline))) {
        out.pieces.push_back(std::move(outline));
        return out;
    }
    const auto triangles = Triangulate(outline);
    if (triangles.empty()) {
        out.error = "the outline crosses itself";
        return out;
    }
    for (const auto& t : triangles) {
        const std::array<Vector2, 3> tri = {outline[t[0]], outline[t[1]], outline[t[2]]};
        const PieceShape s = Measure(tri);
        // Dropped before the proportion test, which also keeps the division in the message below
        // away from zero.
        if (s.thickness < kMinShapeEdge) continue;  // a sliver between nearly aligned points: nothing to collide with
        if (s.span > s.thickness * kMaxPieceAspect) {
            std::array<size_t, 3> at = {order[t[0]], order[t[1]], order[t[2]]};
            std::sort(at.begin(), at.end());
            // Earlier triangles may already be stored; an error is returned without pieces.
            out.pieces.clear();
            out.error = "the piece between points " + std::to_string(at[0]) + ", " + std::to_string(at[1]) + " and " +
                        std::to_string(at[2]) + " is " + Number(s.span / s.thickness) +
                        " times longer than it is thick (at most " + Number(kMaxPieceAspect) +
                        "): add points along the long side";
            return out;
        }
        out.pieces.push_back({tri.begin(), tri.end()});
    }
    if (out.pieces.empty()) out.error = "the outline encloses no area";
    return out;
}

// An empty result means the line is usable. The last point is not checked against the first, since
// the line is open. Only the first close pair is spelled out: with three, the text names one and
// adds "and 2 more pairs".
std::string CheckLine(std::span<const Vector2> points) {
    const size_t n = points.size();
    if (n < 2) return "needs at least two points";
    if (n > kMaxShapePoints) return "has " + std::to_string(n) + " points (at most " + std::to_string(kMaxShapePoints) + ")";
    std::string first;
    size_t more = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const float d = glm::distance(points[i], points[i + 1]);
        if (d >= kMinShapeEdge) continue;
        if (first.empty()) first = TooClose(i, i + 1, d);
        else ++more;
    }
    if (more > 0) first += " (and " + std::to_string(more) + " more pairs)";
    return first;
}

}  // namespace Engine::ShapeLimits
