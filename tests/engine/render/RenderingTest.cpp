// Drawing through the software back end: a camera clears its viewport only, culls by layer, and
// shapes, lines and trails land where the camera says; textures survive a change of device.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace Engine;

namespace {
struct Pixel {
    int r, g, b;
};
Pixel At(const std::vector<uint8_t>& px, int width, int x, int yTop) {
    const size_t o = (static_cast<size_t>(yTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {px[o], px[o + 1], px[o + 2]};
}
}  // namespace

class RenderingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device = RenderDevice::CreateHeadless(200, 200);
        Runtime::SetClearColor(Color::Black());
        auto* cam = GameObject::Create("Camera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;  // 20 pixels per unit
        camera->backgroundColor = Color(0, 0, 1, 1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        device.reset();
    }
    std::unique_ptr<RenderDevice> device;
    Camera* camera = nullptr;
};

TEST_F(RenderingTest, ViewportClearCullingAndShapesLandWhereProjected) {
    camera->rect = {0, 0, 0.5f, 1};  // left half only
    auto* dot = GameObject::Create("Dot");
    dot->transform().setPosition({0, 0, 0});
    dot->AddComponent<ShapeRenderer>()->color = Color(1, 0, 0, 1);
    auto* hidden = GameObject::Create("Hidden");
    hidden->layer = Layers::NameToLayer("UI");
    hidden->transform().setPosition({2, 0, 0});
    hidden->AddComponent<ShapeRenderer>()->color = Color(0, 1, 0, 1);
    camera->cullingMask.value = 1u << 0;
    Frames(1);
    const auto px = device->ReadPixels();
    // The viewport is 100 × 200: its centre is (50, 100); the circle has a 10-pixel radius.
    EXPECT_EQ(At(px, 200, 50, 100).r, 255);
    EXPECT_EQ(At(px, 200, 50, 100).b, 0);
    EXPECT_EQ(At(px, 200, 50, 85).b, 255);   // outside the circle: the camera's clear colour
    EXPECT_EQ(At(px, 200, 90, 100).g, 0);    // the culled shape is not drawn
    EXPECT_EQ(At(px, 200, 150, 100).b, 0);   // right half: not this camera's
}

TEST_F(RenderingTest, LinesBendWithoutGapsAndTrailsClear) {
    auto* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-3, -3, 0}, {0, 2, 0}, {3, -3, 0}});
    line->startWidth = line->endWidth = 0.5f;  // 10 pixels
    Frames(1);
    auto px = device->ReadPixels();
    // The apex of the bend (0, 2) → pixel (100, 60): covered, also just outside the mitre line.
    EXPECT_EQ(At(px, 200, 100, 60).r, 255);
    EXPECT_EQ(At(px, 200, 100, 56).r, 255);
    line->SetPositionCount(0);

    auto* head = GameObject::Create("Head");
    auto* trail = head->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->endColor = Color::White();
    for (int i = 0; i <= 10; ++i) {
        head->transform().setPosition({-4 + 0.8f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_GT(trail->positionCount(), 5);
    px = device->ReadPixels();
    EXPECT_EQ(At(px, 200, 40, 100).r, 255);  // the path it travelled
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->time = 0.05f;  // old points expire
    Frames(10);
    EXPECT_LE(trail->positionCount(), 1);
}

TEST_F(RenderingTest, TexturesAreRemadeForANewDevice) {
    auto texture = std::make_shared<Texture2D>(4, 4, Color(0, 1, 0, 1));
    auto* go = GameObject::Create("Sprite");
    go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, 1);
    Frames(1);
    EXPECT_EQ(At(device->ReadPixels(), 200, 100, 100).g, 255);
    device.reset();
    device = RenderDevice::CreateHeadless(200, 200);  // the old texture went with the old device
    Frames(1);
    EXPECT_EQ(At(device->ReadPixels(), 200, 100, 100).g, 255);
}

// A renderer wholly outside the camera's view is skipped before it builds anything; one that
// reaches into the view (even with its centre outside) or lies partly behind a perspective camera
// is drawn. The left half of the screen is the view (100 x 200 pixels, 20 per unit).
TEST_F(RenderingTest, RenderersOutsideTheViewAreSkippedBeforeDrawing) {
    camera->rect = {0, 0, 0.5f, 1};
    const struct {
        const char* what;
        Vector3 at;
        float radius;
        bool perspective;
        bool drawn;
    } cases[] = {
        {"in the middle", {0, 0, 0}, 0.5f, false, true},
        {"right of the viewport", {4, 0, 0}, 0.5f, false, false},
        {"far above", {0, 40, 0}, 0.5f, false, false},
        {"centre outside, edge inside", {3, 0, 0}, 1.0f, false, true},
        {"behind a perspective camera", {0, 0, -20}, 0.5f, true, false},
        {"huge, just in front of a perspective camera", {0, 0, -9}, 30.0f, true, true},
    };
    for (const auto& c : cases) {
        camera->orthographic = !c.perspective;
        auto* go = GameObject::Create(c.what);
        go->transform().setPosition(c.at);
        go->AddComponent<ShapeRenderer>()->radius = c.radius;
        Frames(1);
        const auto& stats = Runtime::GetModule<RenderModule>()->lastFrame();
        // Behind the camera the bounds say nothing; the triangles are dropped one by one instead.
        const size_t culled = c.drawn || c.perspective ? 0u : 1u;
        EXPECT_EQ(stats.culled, culled) << c.what;
        EXPECT_EQ(stats.items, c.drawn ? 1u : 0u) << c.what;
        World::DestroyImmediate(go);
    }
}

// Renderers that stay where they are are found through the index: a camera looks only at those near
// its view (and at any that move), and draws what looking at all of them draws, in the same order
// (the discs overlap, red over green over red...); one that moves into the view is drawn in the frame
// it arrives, and culled again once it has left.
TEST_F(RenderingTest, UnmovedRenderersFarFromTheViewAreNotLookedAt) {
    for (const bool perspective : {false, true}) {
        camera->orthographic = !perspective;
        std::vector<GameObject*> row;
        for (int i = -100; i <= 100; ++i) {
            auto* go = GameObject::Create("Disc");
            go->transform().setPosition({static_cast<float>(i) * 0.5f, 0, 0});
            auto* disc = go->AddComponent<ShapeRenderer>();
            disc->radius = 0.4f;
            disc->color = i % 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
            row.push_back(go);
        }
        Frames(1);  // all of them new: each one is looked at
        const auto& stats = Runtime::GetModule<RenderModule>()->lastFrame();
        EXPECT_EQ(stats.looked, row.size());
        const size_t drawn = stats.items;
        const auto whole = device->ReadPixels();
        EXPECT_GT(drawn, 15u);
        EXPECT_LT(drawn, 40u);
        Frames(1);  // unmoved since
        EXPECT_LT(stats.looked, 50u) << perspective;
        EXPECT_EQ(stats.items, drawn) << perspective;
        EXPECT_EQ(device->ReadPixels(), whole) << perspective;
        row.front()->transform().setPosition({0, 2.5f, 0});  // a green disc
        Frames(1);
        EXPECT_EQ(stats.items, drawn + 1) << perspective;
        EXPECT_EQ(At(device->ReadPixels(), 200, 100, 53).g, 255) << perspective;
        row.front()->transform().setPosition({-50, 0, 0});
        Frames(2);
        EXPECT_EQ(stats.items, drawn) << perspective;
        for (GameObject* go : row) World::DestroyImmediate(go);
    }
}
