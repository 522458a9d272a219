#include "car/StretchSpline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Project::Game {

using Engine::Color;
using Engine::Vector3;

namespace {
// Control points closer than this (world units) are one point for the curve.
constexpr float kSamePoint = 1e-5f;
// Segments of each rounded end cap.
constexpr int kCapSegments = 8;

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Left-hand perpendicular of a direction in the stage plane (zero direction: straight up).
Vector3 LeftOf(const Vector3& d) {
    Vector3 n(-d.y, d.x, 0.0f);
    float len = glm::length(n);
    return len > kSamePoint ? n / len : Vector3(0, 1, 0);
}
}  // namespace

void StretchSpline::Awake() {
    mesh = std::make_shared<Engine::Mesh>();
    if (auto* r = gameObject()->GetComponent<Engine::MeshRenderer>()) r->mesh = mesh;
}

void StretchSpline::SetControlPoints(std::vector<SplineControlPoint> points) { controlPoints = std::move(points); }

bool StretchSpline::Tube::Same(const StretchSpline& s, const Engine::Matrix4& toWorld) const {
    if (s.subdivisions != subdivisions || s.radius != radius || s.outlineWidth != outlineWidth || toWorld != localToWorld ||
        s.color != color || s.edgeColor != edgeColor || s.highlightColor != highlightColor || s.outlineColor != outlineColor ||
        s.controlPoints.size() != points.size())
        return false;
    // The curve and the mesh follow the points' positions and sizes only.
    for (size_t i = 0; i < points.size(); ++i)
        if (s.controlPoints[i].position != points[i].position || s.controlPoints[i].size != points[i].size) return false;
    return true;
}

void StretchSpline::Rebuild() {
    if (!mesh) Awake();
    // A car that has not changed shape keeps its mesh (a frame without a physics step, slow motion).
    const Engine::Matrix4 toWorld = transform().localToWorldMatrix();
    if (tube && tube->Same(*this, toWorld)) return;
    auto t = std::make_shared<Tube>();
    t->points = controlPoints;
    t->subdivisions = subdivisions;
    t->localToWorld = toWorld;
    t->radius = radius;
    t->outlineWidth = outlineWidth;
    t->color = color;
    t->edgeColor = edgeColor;
    t->highlightColor = highlightColor;
    t->outlineColor = outlineColor;
    tube = t;
    // The mesh is filled when it is drawn, from the tube as it is now (where the object stands, the
    // colours and sizes): a frame nobody looks at does not build it, nor sample the curve.
    mesh->MarkStale([t](Engine::Mesh& into) { t->Fill(into); });
}

const std::vector<Vector3>& StretchSpline::Samples() const {
    static const std::vector<Vector3> none;
    if (!tube) return none;
    tube->Sample();
    return tube->samples;
}

void StretchSpline::Tube::Sample() {
    if (sampled) return;
    sampled = true;
    std::vector<Vector3> p;
    std::vector<float> pointSizes;
    for (const auto& c : points) {
        if (!p.empty() && glm::distance(p.back(), c.position) < kSamePoint) continue;
        p.push_back(c.position);
        pointSizes.push_back(c.size);
    }
    if (p.size() < 2) return;

    const size_t n = p.size();
    const int sub = std::max(1, subdivisions);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3 a = i > 0 ? p[i - 1] : 2.0f * p[0] - p[1];
        const Vector3 d = i + 2 < n ? p[i + 2] : 2.0f * p[n - 1] - p[n - 2];
        for (int s = 0; s < sub; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(sub);
            samples.push_back(CatmullRom(a, p[i], p[i + 1], d, t));
            sizes.push_back(Engine::Mathf::LerpUnclamped(pointSizes[i], pointSizes[i + 1], t));
        }
    }
    samples.push_back(p[n - 1]);
    sizes.push_back(pointSizes[n - 1]);

    const size_t m = samples.size();
    for (size_t i = 0; i < m; ++i) {
        Vector3 dir = samples[std::min(i + 1, m - 1)] - samples[i > 0 ? i - 1 : 0];
        normals.push_back(LeftOf(dir));
    }
}

void StretchSpline::Tube::Fill(Engine::Mesh& into) {
    Sample();
    if (samples.size() < 2) return;  // fewer than two distinct points: nothing to draw
    const Engine::Matrix4 worldToLocal = glm::inverse(localToWorld);
    Engine::Mesh* mesh = &into;
    const std::vector<float>& sampleSizes = sizes;
    const std::vector<Vector3>& sampleNormals = normals;
    const size_t m = samples.size();
    // Outline band and caps, body rows and caps: the room for every vertex and triangle at once.
    const size_t capVertices = 2 * (kCapSegments + 2);
    const size_t vertexCount = (outlineWidth > 0 ? m * 2 + capVertices : 0) + m * 5 + capVertices;
    const size_t triangleCount = (outlineWidth > 0 ? (m - 1) * 6 + 2 * kCapSegments * 3 : 0) + (m - 1) * 24 +
                                 2 * kCapSegments * 3;
    mesh->vertices.reserve(vertexCount);
    mesh->colors.reserve(vertexCount);
    mesh->triangles.reserve(triangleCount);
    auto add = [&](const Vector3& world, const Color& c) {
        // worldToLocal * Vector4(world, 1), written out (w is 1) with the sums in the product's order.
        const Engine::Matrix4& to = worldToLocal;
        mesh->vertices.emplace_back((to[0][0] * world.x + to[1][0] * world.y) + (to[2][0] * world.z + to[3][0]),
                                    (to[0][1] * world.x + to[1][1] * world.y) + (to[2][1] * world.z + to[3][1]),
                                    (to[0][2] * world.x + to[1][2] * world.y) + (to[2][2] * world.z + to[3][2]));
        mesh->colors.push_back(c);
        return static_cast<int>(mesh->vertices.size() - 1);
    };
    // Rounded caps at both ends: `extra` world units wider than the band, rim colour `rim`.
    auto cap = [&](size_t at, float outward, float extra, const Color& middle, const Color& rim) {
        const Vector3 centre = samples[at];
        const Vector3 nrm = sampleNormals[at];
        const Vector3 along(nrm.y * outward, -nrm.x * outward, 0.0f);  // away from the band
        const float rr = radius * sampleSizes[at] + extra;
        int c0 = add(centre, middle);
        int prev = -1;
        for (int k = 0; k <= kCapSegments; ++k) {
            float ang = Engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(kCapSegments);
            Vector3 rimPoint = centre + nrm * (std::cos(ang) * rr) + along * (std::sin(ang) * rr);
            int v = add(rimPoint, rim);
            if (prev >= 0)
                for (int corner : {c0, prev, v}) mesh->triangles.push_back(corner);
            prev = v;
        }
    };
    // The outline first, so the body covers all of it but a dark rim of `outlineWidth`.
    if (outlineWidth > 0) {
        const int base = static_cast<int>(mesh->vertices.size());
        for (size_t i = 0; i < m; ++i)
            for (float side : {-1.0f, 1.0f})
                add(samples[i] + sampleNormals[i] * (side * (radius * sampleSizes[i] + outlineWidth)), outlineColor);
        for (size_t i = 0; i + 1 < m; ++i) {
            int a = base + static_cast<int>(i * 2), b = a + 1, c = a + 2, d = a + 3;
            for (int k : {a, c, b, b, c, d}) mesh->triangles.push_back(k);
        }
        cap(0, -1.0f, outlineWidth, outlineColor, outlineColor);
        cap(m - 1, 1.0f, outlineWidth, outlineColor, outlineColor);
    }
    // Five rows across the band, rim to rim: shading that reads as a round tube from the side.
    const float across[5] = {-1.0f, -0.35f, 0.3f, 0.55f, 1.0f};
    const Color shade[5] = {edgeColor, color, highlightColor, color, edgeColor};
    const int body = static_cast<int>(mesh->vertices.size());
    for (size_t i = 0; i < m; ++i)
        for (int r = 0; r < 5; ++r) add(samples[i] + sampleNormals[i] * (across[r] * radius * sampleSizes[i]), shade[r]);
    for (size_t i = 0; i + 1 < m; ++i)
        for (int r = 0; r < 4; ++r) {
            int a = body + static_cast<int>(i * 5) + r, b = a + 1, c = a + 5, d = a + 6;
            for (int k : {a, c, b, b, c, d}) mesh->triangles.push_back(k);
        }
    cap(0, -1.0f, 0.0f, color, edgeColor);
    cap(m - 1, 1.0f, 0.0f, color, edgeColor);
}

}  // namespace Project::Game

using Project::Game::StretchSpline;

REGISTER_COMPONENT(StretchSpline, "StretchSpline") {
    t.Field("radius", &StretchSpline::radius);
    t.Field("subdivisions", &StretchSpline::subdivisions);
    t.Field("color", &StretchSpline::color);
    t.Field("edgeColor", &StretchSpline::edgeColor);
    t.Field("highlightColor", &StretchSpline::highlightColor);
    t.Field("outlineColor", &StretchSpline::outlineColor);
    t.Field("outlineWidth", &StretchSpline::outlineWidth);
}
