/*
 * Collects coloured triangles from simple primitives and draws them with culling by runs. The
 * primitives append to shared point, colour and index lists, where an index stays valid until
 * Clear. On the first Draw after a change, MakeChunks boxes runs of triangles and converts the
 * colours to bytes; later draws reuse both. Draw then submits the whole shape, or a compacted copy
 * of the runs in view. The file also holds the repeatable random source and the colour helpers
 * that the art uses.
 */
#include "art/VectorShape.h"

#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

namespace {
SDL_Color ToBytes(const Color& c) {
    // Clamping keeps a channel above 1 from wrapping round in the byte, and adding 0.5 rounds to
    // nearest: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<Uint8>(Engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// The cached runs and bytes must go too. Draw compares counts alone, so a rebuilt shape with the
// same counts would otherwise be drawn with the old boxes and colours.
void VectorShape::Clear() {
    points.clear();
    colors.clear();
    indices.clear();
    chunks.clear();
    chunkedIndices = 0;
    colorBytes.clear();
}

int VectorShape::Vertex(Vector2 p, Color c) {
    points.push_back(p);
    colors.push_back(c);
    return static_cast<int>(points.size()) - 1;
}

void VectorShape::Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

void VectorShape::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color ca, Color cb, Color cc, Color cd) {
    const int ia = Vertex(a, ca), ib = Vertex(b, cb), ic = Vertex(c, cc), id = Vertex(d, cd);
    // Both triangles share the a-c diagonal, so the corners must be given in order round the quad.
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void VectorShape::Box(Vector2 lo, Vector2 hi, Color bottom, Color top) {
    Quad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, bottom, bottom, top, top);
}

void VectorShape::Ellipse(Vector2 centre, Vector2 radii, int segments, Color middle, Color rim) {
    // Raises small counts, so asking for 4 segments gives 6.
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
    // Closes the ring. With 8 segments the loop adds 7 triangles, since its first pass has no
    // previous rim point, and this is the eighth.
    Triangle(c, prev, first);
}

void VectorShape::Polygon(const std::vector<Vector2>& outline, Color c) { PolygonGradient(outline, 0, c, 1, c); }

void VectorShape::PolygonGradient(const std::vector<Vector2>& outline, float yBottom, Color bottom, float yTop, Color top) {
    std::vector<int> tri;
    // Triangulated before any vertex is added, so a refused outline leaves the shape as it was.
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
        // The first point has no incoming segment and borrows the outgoing one; the last does the
        // reverse. Neighbouring points must differ, as a zero step has no direction to normalise.
        const Vector2 dIn = i > 0 ? glm::normalize(line[i] - line[i - 1]) : glm::normalize(line[1] - line[0]);
        const Vector2 dOut = i + 1 < n ? glm::normalize(line[i + 1] - line[i]) : dIn;
        Vector2 tangent = dIn + dOut;
        // When the line doubles straight back, the two directions cancel out and their sum cannot
        // be normalised, so the outgoing one is used.
        if (glm::length(tangent) < 1e-4f) tangent = dOut;
        tangent = glm::normalize(tangent);
        const Vector2 normal(-tangent.y, tangent.x);
        // Mitre: keep the band's width across the turn, but never more than twice it.
        const float cosHalf = std::max(0.5f, std::fabs(glm::dot(normal, Vector2(-dOut.y, dOut.x))));
        // At a right angle cosHalf is about 0.707, so a band 0.2 wide gets an offset of about
        // 0.141 instead of 0.1. Turns sharper than 120 degrees hit the 0.5 floor, where the offset
        // equals the full width.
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
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // line.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        Quad({line[i].x, floor}, {line[i + 1].x, floor}, line[i + 1], line[i], bottom, bottom, top, top);
}

void VectorShape::MakeChunks() const {
    // Triangles are built primitive by primitive along the art, so a run of neighbours is compact.
    constexpr size_t kTrianglesPerChunk = 24;
    chunks.clear();
    for (size_t first = 0; first < indices.size(); first += kTrianglesPerChunk * 3) {
        Chunk c;
        c.firstIndex = first;
        // The last run may be shorter: 40 triangles are 120 indices, split into 72 and 48.
        c.indexCount = std::min(kTrianglesPerChunk * 3, indices.size() - first);
        // The box starts inside out, so the first point sets both corners.
        c.lo = Vector2(1e30f, 1e30f);
        c.hi = Vector2(-1e30f, -1e30f);
        for (size_t i = first; i < first + c.indexCount; ++i) {
            const Vector2& p = points[static_cast<size_t>(indices[i])];
            c.lo = glm::min(c.lo, p);
            c.hi = glm::max(c.hi, p);
        }
        chunks.push_back(c);
    }
    chunkedIndices = indices.size();
    colorBytes.clear();
    for (const Color& c : colors) colorBytes.push_back(ToBytes(c));
}

void VectorShape::Draw(Engine::DrawList& list, const Engine::Matrix4& local, Color tint, int sortingOrder, float depth) const {
    if (indices.empty()) return;
    // Between clears the lists can only grow, so equal counts mean the cache still matches the
    // shape.
    if (chunkedIndices != indices.size() || colorBytes.size() != colors.size()) MakeChunks();
    const Engine::DrawList::PlaneProjection plane(list, local);
    const bool tinted = !(tint.r == 1 && tint.g == 1 && tint.b == 1 && tint.a == 1);
    size_t inView = 0;
    visible.resize(chunks.size());
    // The assignment inside the sum stores each run's flag and counts it at once.
    for (size_t k = 0; k < chunks.size(); ++k) inView += visible[k] = !plane.OutsideView(chunks[k].lo, chunks[k].hi);
    if (inView == 0) return;
    if (inView == chunks.size()) {
        // All of it: every vertex, as built.
        const SDL_Color* bytes = colorBytes.data();
        if (tinted) {
            usedColors.clear();
            // Tinted from the float colours, not from the cached bytes, so rounding happens once.
            for (const Color& k : colors) usedColors.push_back(ToBytes(Color(k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a)));
            bytes = usedColors.data();
        }
        list.AddPlane(plane, points.data(), bytes, points.size(), indices.data(), indices.size(), sortingOrder, depth);
        return;
    }
    // Only the vertices of the runs in view are projected, each once, in the order first used.
    usedPoints.clear();
    usedColors.clear();
    drawIndices.clear();
    // -1 marks a vertex not yet copied in this draw. The first one met gets number 0, and later
    // triangles using it find that number here instead of copying it again.
    remap.assign(points.size(), -1);
    for (size_t n = 0; n < chunks.size(); ++n) {
        if (!visible[n]) continue;
        const Chunk& c = chunks[n];
        for (size_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const auto v = static_cast<size_t>(indices[i]);
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(usedPoints.size());
                usedPoints.push_back(points[v]);
                if (tinted) {
                    const Color& k = colors[v];
                    usedColors.push_back(ToBytes(Color(k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a)));
                } else {
                    usedColors.push_back(colorBytes[v]);
                }
            }
            drawIndices.push_back(remap[v]);
        }
    }
    if (drawIndices.empty()) return;
    list.AddPlane(plane, usedPoints.data(), usedColors.data(), usedPoints.size(), drawIndices.data(), drawIndices.size(),
                  sortingOrder, depth);
}

// A state of 0 would stay 0 for good; the constant added in the constructor gives seed 0 a nonzero
// start.
float ArtRandom::Next() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
}

Color Shade(Color c, float amount) {
    // The target carries the colour's own alpha, so blending leaves alpha alone. An amount of -0.3
    // scales a channel of 0.5 to 0.35, and 0.3 lifts it to 0.65.
    const Color to = amount < 0 ? Color(0, 0, 0, c.a) : Color(1, 1, 1, c.a);
    return Engine::Lerp(c, to, std::fabs(amount));
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace Project::Art
