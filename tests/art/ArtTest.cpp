// The vector art: ground shows its surface on the side the car drives on whichever way its outline
// winds, background layers reach across their whole width, lava moves and stays in its pool.
#include "EngineFixture.h"
#include "art/GroundArt.h"
#include "art/LavaArt.h"
#include "art/ParallaxLayer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace {

using Engine::Vector2;

// The art's triangles as seen by a camera looking at the stage plane from in front.
struct Seen {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    std::vector<Engine::Vector3> points;
};

class ArtTest : public EngineFixture {
protected:
    Seen Look(Engine::Renderer& art) {
        auto* cam = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 400;
        cam->transform().setPosition({0, 0, -10});
        Engine::DrawList list;
        list.Begin(*cam);
        art.Draw(list);
        Seen s;
        for (const auto& v : list.projectedVertices()) {
            // Back from pixels to world units through the camera.
            const Engine::Vector3 w = cam->ScreenToWorldPoint({v.position.x, static_cast<float>(cam->targetHeight()) - v.position.y, 10});
            s.points.push_back(w);
            s.minX = std::min(s.minX, w.x), s.maxX = std::max(s.maxX, w.x);
            s.minY = std::min(s.minY, w.y), s.maxY = std::max(s.maxY, w.y);
        }
        return s;
    }
};

TEST_F(ArtTest, GroundShowsItsSurfaceOnTopWhicheverWayTheOutlineWinds) {
    const std::vector<Vector2> ccw{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
    std::vector<Vector2> cw(ccw.rbegin(), ccw.rend());
    for (const auto& outline : {ccw, cw}) {
        auto* ground = Engine::GameObject::Create("Ground")->AddComponent<Project::Art::GroundArt>();
        ground->points = outline;
        ground->tufts = true;
        const Seen s = Look(*ground);
        // Tufts stand above the top edge (the surface), and nothing pokes out below the bottom.
        EXPECT_GT(s.maxY, 1.05f);
        EXPECT_GE(s.minY, -1.001f);
        EXPECT_GE(s.minX, -2.001f);
        EXPECT_LE(s.maxX, 2.001f);
    }
}

TEST_F(ArtTest, ARampCarriesItsSurfaceUpTheSlope) {
    auto* ramp = Engine::GameObject::Create("Ramp")->AddComponent<Project::Art::GroundArt>();
    ramp->points = {{0, 0}, {10, 4}, {10, -6}, {0, -6}};
    const Seen s = Look(*ramp);
    // Above the slope's line y = 0.4 x there are only tufts and the thin highlight.
    for (const auto& p : s.points) EXPECT_LE(p.y - 0.4f * p.x, 0.25f) << p.x << ", " << p.y;
    EXPECT_GT(s.maxY, 4.0f);
}

TEST_F(ArtTest, BackgroundLayersReachAcrossTheirWholeWidth) {
    using K = Project::Art::ParallaxKind;
    for (K kind : {K::Sky, K::Hills, K::Mesas, K::City, K::Clouds}) {
        auto* layer = Engine::GameObject::Create("Layer")->AddComponent<Project::Art::ParallaxLayer>();
        layer->kind = kind;
        layer->width = 300;
        layer->baseHeight = -8;
        layer->height = 24;
        layer->detail = kind == K::City ? 9 : 40;
        const Seen s = Look(*layer);
        ASSERT_FALSE(s.points.empty()) << int(kind);
        if (kind == K::Clouds) continue;  // clouds are spread, not a band
        EXPECT_LE(s.minX, -149.0f) << int(kind);
        EXPECT_GE(s.maxX, 149.0f) << int(kind);
        EXPECT_LE(s.maxY, 16.5f + 0.5f) << int(kind);
    }
}

TEST_F(ArtTest, LavaMovesWithGameTimeAndStaysInItsPool) {
    auto* lava = Engine::GameObject::Create("Lava")->AddComponent<Project::Art::LavaArt>();
    lava->size = {5, 1.2f};
    EXPECT_NE(lava->SurfaceAt(1.0f, 0.0f), lava->SurfaceAt(1.0f, 0.5f));
    const Seen before = Look(*lava);
    Frames(20);
    const Seen after = Look(*lava);
    ASSERT_EQ(before.points.size(), after.points.size());
    bool moved = false;
    for (size_t i = 0; i < before.points.size(); ++i) moved |= glm::distance(before.points[i], after.points[i]) > 1e-4f;
    EXPECT_TRUE(moved);
    EXPECT_GE(after.minX, -2.5f - 0.05f);
    EXPECT_LE(after.maxX, 2.5f + 0.05f);
    EXPECT_GE(after.minY, -0.6f - 1e-3f);
    EXPECT_LE(after.maxY, 0.6f + 0.1f + lava->glowHeight);
}

}  // namespace
