/*
 * Collects triangles as parallel point and colour arrays plus an index list, then sends the
 * visible part to a draw list. The primitives only append, so the order of calls is the order of
 * the triangles and later shapes come after earlier ones. Draw groups the indices into chunks with
 * bounding boxes, skips the chunks outside the view and transforms just the vertices the others
 * use. The chunks and work buffers are mutable caches filled inside const methods, so one shape
 * must not be drawn from two threads at once.
 */
#include "art/VectorShape.h"

#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace Project::Art {

using Engine::Color;
using Engine::Vector2;

// Zeroing chunkedIndices matters: Draw compares only index counts, so a rebuilt shape with the
// same count as before would otherwise keep its old boxes.
void VectorShape::Clear() {
    points.clear();
    colors.clear();
    indices.clear();
    chunks.clear();
    chunkedIndices = 0;
}

int VectorShape::Vertex(Vector2 p, Color c) {
    points.push_back(p);
    colors.push_back(c);
    return static_cast<int>(points.size()) - 1;
}

void VectorShape::Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

// Split along the diagonal a-c, so the corners must be given in order round the outline.
void VectorShape::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color ca, Color cb, Color cc, Color cd) {
    const int ia = Vertex(a, ca), ib = Vertex(b, cb), ic = Vertex(c, cc), id = Vertex(d, cd);
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void VectorShape::Box(Vector2 lo, Vector2 hi, Color bottom, Color top) {
    Quad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, bottom, bottom, top, top);
}

// A fan round the centre vertex. At least 6 segments are used, and the closing triangle after the
// loop joins the last rim vertex to the first.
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
    // The triangulator's indices count from the start of the outline, so they are shifted by the
    // number of vertices already present. On failure the method has returned before adding any.
    const int base = static_cast<int>(points.size());
    for (const Vector2& p : outline) Vertex(p, Engine::Lerp(bottom, top, Engine::Mathf::InverseLerp(yBottom, yTop, p.y)));
    for (int i : tri) indices.push_back(base + i);
}

void VectorShape::Band(const std::vector<Vector2>& line, float width, Color left, Color right) {
    if (line.size() < 2) return;
    const size_t n = line.size();
    int prevL = -1, prevR = -1;
    for (size_t i = 0; i < n; ++i) {
        // Neighbouring points must differ, since a zero-length step has no direction to normalize.
        // The end points use the direction of their single segment.
        const Vector2 dIn = i > 0 ? glm::normalize(line[i] - line[i - 1]) : glm::normalize(line[1] - line[0]);
        const Vector2 dOut = i + 1 < n ? glm::normalize(line[i + 1] - line[i]) : dIn;
        Vector2 tangent = dIn + dOut;
        // On a full reversal the two directions cancel out, so the outgoing one stands in for
        // their sum.
        if (glm::length(tangent) < 1e-4f) tangent = dOut;
        tangent = glm::normalize(tangent);
        const Vector2 normal(-tangent.y, tangent.x);
        // Mitre: keep the band's width across the turn, but never more than twice it.
        const float cosHalf = std::max(0.5f, std::fabs(glm::dot(normal, Vector2(-dOut.y, dOut.x))));
        // For a right-angle turn cosHalf is about 0.707, so each side moves out by 0.707 of the
        // width instead of 0.5. The floor of 0.5 on cosHalf limits that to one whole width per
        // side.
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

void VectorShape::MakeChunks() const {
    // Triangles are built primitive by primitive along the art, so a run of neighbours is compact.
    constexpr size_t kTrianglesPerChunk = 24;
    chunks.clear();
    // 100 triangles make 300 indices: four chunks of 72 and a last one of 12.
    for (size_t first = 0; first < indices.size(); first += kTrianglesPerChunk * 3) {
        Chunk c;
        c.firstIndex = first;
        c.indexCount = std::min(kTrianglesPerChunk * 3, indices.size() - first);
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
}

void VectorShape::Draw(Engine::DrawList& list, const Engine::Matrix4& local, Color tint, int sortingOrder, float depth) const {
    if (indices.empty()) return;
    // Appending triangles changes the index count, which is what marks the chunks as stale.
    if (chunkedIndices != indices.size()) MakeChunks();
    // Only the vertices of the runs in view are moved, each once, in the order first used.
    verts.clear();
    drawIndices.clear();
    // Maps each source vertex to its place in verts, with -1 for one not yet emitted, so triangles
    // and chunks that share a vertex also share its transformed copy.
    remap.assign(points.size(), -1);
    for (const Chunk& c : chunks) {
        if (list.OutsideView(local, c.lo, c.hi)) continue;
        for (size_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const auto v = static_cast<size_t>(indices[i]);
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(verts.size());
                const Color& k = colors[v];
                // local * Vector4(x, y, 0, 1), written out: the z column adds nothing, w is 1.
                const Vector2& q = points[v];
                const Engine::Vector3 world((local[0][0] * q.x + local[1][0] * q.y) + (local[2][0] * 0.0f + local[3][0]),
                                            (local[0][1] * q.x + local[1][1] * q.y) + (local[2][1] * 0.0f + local[3][1]),
                                            (local[0][2] * q.x + local[1][2] * q.y) + (local[2][2] * 0.0f + local[3][2]));
                verts.push_back({world,
                                 Color(k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a), {0, 0}});
            }
            drawIndices.push_back(remap[v]);
        }
    }
    if (drawIndices.empty()) return;
    list.AddWorld(nullptr, verts.data(), verts.size(), drawIndices.data(), drawIndices.size(), sortingOrder, depth);
}

float ArtRandom::Next() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding never brings it up to 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
}

Color Shade(Color c, float amount) {
    // The target takes over c's alpha, so the blend changes only the colour: an amount of 0.45
    // goes 45% of the way to white.
    const Color to = amount < 0 ? Color(0, 0, 0, c.a) : Color(1, 1, 1, c.a);
    return Engine::Lerp(c, to, std::fabs(amount));
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace Project::Art
