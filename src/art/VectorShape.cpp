#include "art/VectorShape.h"

#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

void VectorShape::Clear() {
    points.clear();
    colors.clear();
    indices.clear();
}

int VectorShape::Vertex(Vector2 p, Color c) {
    points.push_back(p);
    colors.push_back(c);
    return static_cast<int>(points.size()) - 1;
}

void VectorShape::Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

void VectorShape::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color ca, Color cb, Color cc, Color cd) {
    const int ia = Vertex(a, ca), ib = Vertex(b, cb), ic = Vertex(c, cc), id = Vertex(d, cd);
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void VectorShape::Box(Vector2 lo, Vector2 hi, Color bottom, Color top) {
    Quad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, bottom, bottom, top, top);
}

void VectorShape::Ellipse(Vector2 centre, Vector2 radii, int segments, Color middle, Color rim) {
    segments = std::max(segments, 6);
    const int c = Vertex(centre, middle);
    int first = -1, prev = -1;
    for (int k = 0; k < segments; ++k) {
        const float a = 2 * Engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        const int v = Vertex(centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y), rim);
        if (prev >= 0) Triangle(c, prev, v);
        else first = v;
        prev = v;
    }
    Triangle(c, prev, first);
}

void VectorShape::Polygon(const std::vector<Vector2>& outline, Color c) { PolygonGradient(outline, 0, c, 1, c); }

void VectorShape::PolygonGradient(const std::vector<Vector2>& outline, float yBottom, Color bottom, float yTop, Color top) {
    std::vector<int> tri;
    if (!Engine::Tessellator::Triangulate(outline, tri)) return;
    const int base = static_cast<int>(points.size());
    for (const Vector2& p : outline) Vertex(p, Engine::Lerp(bottom, top, Engine::Mathf::InverseLerp(yBottom, yTop, p.y)));
    for (int i : tri) indices.push_back(base + i);
}

void VectorShape::Band(const std::vector<Vector2>& line, float width, Color left, Color right) {
    if (line.size() < 2) return;
    const size_t n = line.size();
    int prevL = -1, prevR = -1;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 dIn = i > 0 ? glm::normalize(line[i] - line[i - 1]) : glm::normalize(line[1] - line[0]);
        const Vector2 dOut = i + 1 < n ? glm::normalize(line[i + 1] - line[i]) : dIn;
        Vector2 tangent = dIn + dOut;
        if (glm::length(tangent) < 1e-4f) tangent = dOut;
        tangent = glm::normalize(tangent);
        const Vector2 normal(-tangent.y, tangent.x);
        // Mitre: keep the band's width across the turn, but never more than twice it.
        const float cosHalf = std::max(0.5f, std::fabs(glm::dot(normal, Vector2(-dOut.y, dOut.x))));
        const Vector2 offset = normal * (width * 0.5f / cosHalf);
        const int l = Vertex(line[i] + offset, left), r = Vertex(line[i] - offset, right);
        if (prevL >= 0) {
            Triangle(prevL, prevR, r);
            Triangle(prevL, r, l);
        }
        prevL = l, prevR = r;
    }
}

void VectorShape::Skyline(const std::vector<Vector2>& line, float floor, Color top, Color bottom) {
    for (size_t i = 0; i + 1 < line.size(); ++i)
        Quad({line[i].x, floor}, {line[i + 1].x, floor}, line[i + 1], line[i], bottom, bottom, top, top);
}

void VectorShape::Draw(Engine::DrawList& list, const Engine::Matrix4& local, Color tint, int sortingOrder, float depth) const {
    if (indices.empty()) return;
    verts.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Color& c = colors[i];
        verts[i] = {Engine::Vector3(local * Engine::Vector4(points[i].x, points[i].y, 0, 1)),
                    Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a), {0, 0}};
    }
    list.AddWorld(nullptr, verts.data(), verts.size(), indices.data(), indices.size(), sortingOrder, depth);
}

float ArtRandom::Next() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

Color Shade(Color c, float amount) {
    const Color to = amount < 0 ? Color(0, 0, 0, c.a) : Color(1, 1, 1, c.a);
    return Engine::Lerp(c, to, std::fabs(amount));
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace Project::Art
