/*
 * Turns a closed outline of points into Box2D fixtures on the body it is given. CreateFixtures
 * maps the points into the body's frame, rejects outlines that are too short, out of range,
 * without area or self-crossing, and makes the rest counter-clockwise. A small convex outline then
 * becomes one polygon; other outlines go through ear clipping and give one triangle fixture per
 * piece. The helpers rest on the sign of Cross, so the winding has to be settled before IsConvex
 * and Triangulate run.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("points", &PolygonCollider2D::points);
}

namespace {
// Twice the signed area of the triangle o, a, b: positive when the path turns left. From (0, 0),
// the points (1, 0) and (0, 1) give 1; swapped, they give −1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, with j trailing i by one point so that the closing side counts too. Positive for a
// counter-clockwise outline: the unit square from (0, 0) sums to 2 and returns 1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// A turn of zero passes, so extra points along a straight side leave the outline convex.
bool IsConvex(const std::vector<Vector2>& p) {  // counter-clockwise outline
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

bool InTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Proper crossings count; an end point lying on the other segment's line makes one product zero
// and gives false.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// True when no two sides of the outline cross.
bool IsSimple(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing side
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Ear clipping of a simple counter-clockwise outline; empty when the outline is not simple.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> p) {
    std::vector<std::array<Vector2, 3>> out;
    size_t guard = p.size() * p.size();
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
            const Vector2 a = p[ia], b = p[i], c = p[ic];
            // Zero is skipped too: a corner on a straight line would cut off a triangle without
            // area.
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (size_t k = 0; k < p.size() && empty; ++k)
                if (k != ia && k != i && k != ic && InTriangle(p[k], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};
    }
    if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
    return out;
}
}  // namespace

void PolygonCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    if (points.size() < 3) {
        ShapeError("needs at least three points");
        return;
    }
    std::vector<Vector2> outline;
    outline.reserve(points.size());
    for (const Vector2& p : points) outline.push_back(frame.Map(offset + p));
    if (!WorldRange::Holds(outline)) {
        ShapeError(WorldRange::kOutside);
        return;
    }
    const float area = SignedArea(outline);
    // A symmetric bow tie such as (0, 0), (1, 1), (1, 0), (0, 1) ends here, since its two halves
    // cancel to 0.
    if (std::fabs(area) < b2_linearSlop * b2_linearSlop) {
        ShapeError("the outline encloses no area");
        return;
    }
    if (!IsSimple(outline)) {
        ShapeError("the outline crosses itself");
        return;
    }
    if (area < 0) std::reverse(outline.begin(), outline.end());

    std::vector<std::array<Vector2, 3>> pieces;
    if (outline.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(outline)) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < outline.size(); ++i) v[i].Set(outline[i].x, outline[i].y);
        b2PolygonShape shape;
        shape.Set(v, static_cast<int32>(outline.size()));
        // The shape is a local variable, so the def is good for AddFixture only inside this block.
        def.shape = &shape;
        AddFixture(body, def);
        return;
    }
    // A complete clipping of n points gives n − 2 triangles: an L of six points gives four.
    pieces = Triangulate(outline);
    if (pieces.empty()) {
        ShapeError("the outline crosses itself");
        return;
    }
    for (const auto& tri : pieces) {
        if (std::fabs(Cross(tri[0], tri[1], tri[2])) < b2_linearSlop * b2_linearSlop) continue;  // sliver
        b2Vec2 v[3] = {{tri[0].x, tri[0].y}, {tri[1].x, tri[1].y}, {tri[2].x, tri[2].y}};
        b2PolygonShape shape;
        shape.Set(v, 3);
        def.shape = &shape;
        AddFixture(body, def);
    }
}

}  // namespace Engine
