// Projection of known points through perspective and orthographic cameras, and back.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

using namespace Engine;

namespace {
class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device = RenderDevice::CreateHeadless(750, 1334);
    }
    Camera* MakeCamera(Vector3 pos, bool ortho) {
        auto* go = GameObject::Create("Cam");
        go->transform().setPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
    std::unique_ptr<RenderDevice> device;
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CameraTest, PerspectiveProjectsKnownPoints) {
    Camera* c = MakeCamera({0, 0, -10}, false);
    c->fieldOfView = 90;  // half-height at distance d is d
    // The centre of the screen, at 10 units.
    ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {375, 667, 10});
    // tan(45°) × 10 = 10 units up reaches the top edge.
    ExpectNear(c->WorldToScreenPoint({0, 10, 0}), {375, 1334, 10});
    // Horizontally the same angle covers aspect × height: x = 10 × 750/1334 is the right edge.
    ExpectNear(c->WorldToScreenPoint({10.0f * 750 / 1334, 0, 0}), {750, 667, 10});
    // Twice as far, half as far from the centre.
    ExpectNear(c->WorldToScreenPoint({0, 10, 10}), {375, 667 + 333.5f, 20});
}

TEST_F(CameraTest, OrthographicProjectsKnownPointsAndIgnoresDistance) {
    Camera* c = MakeCamera({2, 1, -5}, true);
    c->orthographicSize = 4;  // 8 units tall: 1334 / 8 pixels per unit
    const float ppu = 1334.0f / 8.0f;
    ExpectNear(c->WorldToScreenPoint({2, 1, 0}), {375, 667, 5});
    ExpectNear(c->WorldToScreenPoint({3, 5, 0}), {375 + ppu, 1334, 5});
    ExpectNear(c->WorldToScreenPoint({3, 5, 30}), {375 + ppu, 1334, 35});
}

TEST_F(CameraTest, ViewportRectangleMapsIntoItsPart) {
    Camera* c = MakeCamera({0, 0, -10}, true);
    c->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    c->orthographicSize = 2;
    const Rect r = c->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 375);
    EXPECT_FLOAT_EQ(r.y, 333.5f);
    ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {375 + 187.5f, 333.5f + 333.5f, 10});
    EXPECT_NEAR(c->aspect(), 375.0f / 667.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    for (bool ortho : {false, true}) {
        Camera* c = MakeCamera({1, 2, -8}, ortho);
        c->transform().setRotation(FromEuler({10, 20, 5}));
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 1)}) {
            const Vector3 s = c->WorldToScreenPoint(p);
            ExpectNear(c->ScreenToWorldPoint(s), p, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint) {
    for (bool ortho : {false, true}) {
        Camera* c = MakeCamera({0, 1, -10}, ortho);
        const Vector3 target(2, -1.5f, 3);
        const Vector3 s = c->WorldToScreenPoint(target);
        const Ray ray = c->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray's origin lies on the near plane.
        EXPECT_NEAR(c->WorldToScreenPoint(ray.origin).z, c->nearClipPlane, 1e-3f);
        const float along = glm::dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), target, 1e-3f);
        if (ortho) ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
    }
}
