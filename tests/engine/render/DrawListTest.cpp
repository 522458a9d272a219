// Projecting an object's local plane with one folded matrix lands where moving each point to the
// world and projecting it does, for perspective and orthographic cameras and a turned, scaled object;
// its culling agrees; triangles with a corner behind the camera or an index out of range are dropped.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

using namespace Engine;

namespace {
class DrawListTest : public EngineFixture {
protected:
    Camera* MakeCamera(bool orthographic) {
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->orthographic = orthographic;
        cam->orthographicSize = 6;
        cam->fieldOfView = 50;
        cam->transform().setPosition({1.5f, -2, -12});
        cam->transform().setRotation(Quaternion(Vector3(0.1f, -0.2f, 0.05f)));
        return cam;
    }
};
}  // namespace

TEST_F(DrawListTest, ThePlaneLandsWhereItsWorldPointsDo) {
    auto* object = GameObject::Create("Object");
    object->transform().setPosition({3, 1, 40});
    object->transform().setRotation(Quaternion(Vector3(0, 0, 0.7f)));
    object->transform().setLocalScale({2, 0.5f, 1});
    const Matrix4 local = object->transform().localToWorldMatrix();
    for (bool orthographic : {false, true}) {
        DrawList list;
        list.Begin(*MakeCamera(orthographic));
        const DrawList::PlaneProjection plane(list, local);
        for (const Vector2 p : {Vector2(0, 0), Vector2(-7.5f, 3), Vector2(12, -9), Vector2(0.25f, 100)}) {
            const Vector3 direct = list.Project(Vector3(local * Vector4(p, 0, 1)));
            const Vector3 folded = plane.Project(p);
            EXPECT_NEAR(folded.x, direct.x, 0.01f + std::fabs(direct.x) * 1e-5f) << orthographic << " " << p.x;
            EXPECT_NEAR(folded.y, direct.y, 0.01f + std::fabs(direct.y) * 1e-5f) << orthographic << " " << p.x;
            EXPECT_NEAR(folded.z, direct.z, 0.001f + std::fabs(direct.z) * 1e-5f) << orthographic << " " << p.x;
        }
        // Boxes in view, beside it and far off: the same answer both ways.
        const std::pair<Vector2, Vector2> boxes[] = {
            {{-1, -1}, {1, 1}}, {{30, -1}, {31, 1}}, {{-200, -200}, {200, 200}}, {{-1, 50}, {1, 51}}, {{-60, -3}, {-58, 3}}};
        for (const auto& [lo, hi] : boxes)
            EXPECT_EQ(plane.OutsideView(lo, hi), list.OutsideView(local, lo, hi)) << orthographic << " " << lo.x << "," << lo.y;
    }
}

TEST_F(DrawListTest, TrianglesBehindTheCameraOrOutOfRangeAreDropped) {
    Camera* cam = MakeCamera(false);
    cam->transform().setRotation(Quaternion(Vector3(0, 0, 0)));
    DrawList list;
    list.Begin(*cam);
    // A plane through the camera: its corner at local (0, 0, 0) lies behind it once turned to face along z.
    auto* object = GameObject::Create("Object");
    object->transform().setPosition({1.5f, -2, -20});
    object->transform().setRotation(Quaternion(Vector3(1.5707964f, 0, 0)));  // the plane's y runs along world z
    const DrawList::PlaneProjection plane(list, object->transform().localToWorldMatrix());
    const Vector2 points[] = {{0, 0}, {1, 0}, {0, 1}, {0, 20}, {1, 20}, {0, 21}};
    const SDL_Color c[6] = {};
    const int indices[] = {0, 1, 2, 3, 4, 5, 3, 4, 9, 3, 4};  // behind, in front, out of range, cut short
    list.AddPlane(plane, points, c, 6, indices, 11, 0, 0);
    EXPECT_EQ(list.triangleCount(), 1u);
    // All corners in front: every triangle in range goes in.
    const int withBad[] = {0, 1, 2, 2, 1, 0, 0, 1, 3};
    list.AddPlane(plane, points + 3, c, 3, withBad, 9, 0, 0);
    EXPECT_EQ(list.triangleCount(), 3u);
    const int good[] = {0, 1, 2, 2, 1, 0};
    list.AddPlane(plane, points + 3, c, 3, good, 6, 0, 0);
    EXPECT_EQ(list.triangleCount(), 5u);
}
