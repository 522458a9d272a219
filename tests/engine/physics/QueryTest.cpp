// Queries: 2D ray casts with layer masks and the trigger setting; the 3D screen ray against the
// drawing area's box volumes.
#include "PhysicsFixture.h"

#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics3D.h"

#include <cmath>
#include <limits>

using namespace Engine;

namespace {
struct RayCase {
    const char* name;
    std::vector<std::string> layers;  // the ray's mask
    bool hitTriggers;
    const char* expected;  // name of the object hit, "" for none
};
}  // namespace

class RaycastCases : public PhysicsFixture, public testing::WithParamInterface<RayCase> {};

// The boxes are 1 high, so from y = 10 the ray meets Area at 6.5, then Belt at 4.5, then the
// ground at 0. Each case removes some of these by mask or trigger setting and expects the first
// one left.
TEST_P(RaycastCases, NearestColliderOnTheMaskAndTriggersAsTheSettingSays) {
    // Straight down from y = 10: a trigger area at y = 6, a gimmick at y = 4, the ground at y = 0.
    Box("Area", {0, 6}, {4, 1}, RigidbodyType2D::Static, true, "Default");
    Box("Belt", {0, 4}, {4, 1}, RigidbodyType2D::Kinematic, false, "Gimmicks");
    Ground();
    Steps(1);
    Physics2D::setQueriesHitTriggers(GetParam().hitTriggers);
    // One bit per layer index, so several names combine into one mask.
    uint32_t mask = 0;
    for (const auto& l : GetParam().layers) mask |= 1u << Layers::NameToLayer(l);
    RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1}, Physics2D::kInfinity, mask);
    // A miss converts to false and its collider is never touched; the empty name then matches the
    // case that expects no hit.
    const std::string got = hit ? hit.collider->gameObject()->name : "";
    EXPECT_EQ(got, GetParam().expected);
    // Ground() centres a box 1 high at y = -0.5, which puts its top at 0, 10 below the ray's
    // start. Box adds no Rigidbody2D to a static object, hence the null body.
    if (got == "Ground") {
        EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
        EXPECT_NEAR(hit.distance, 10.0f, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
}

// GimmicksOnly has triggers on and still passes through Area, because the mask is applied as well
// as the setting. The last argument turns each case's name into the test's suffix, so names must
// be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastCases,
    testing::Values(RayCase{"DefaultSkipsTrigger", {"Default"}, false, "Ground"},
                    RayCase{"DefaultHitsTriggerWhenAsked", {"Default"}, true, "Area"},
                    RayCase{"DefaultAndGimmicks", {"Default", "Gimmicks"}, false, "Belt"},
                    RayCase{"GimmicksOnly", {"Gimmicks"}, true, "Belt"},
                    RayCase{"OtherLayerOnly", {"Item"}, true, ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsFixture, RaycastStopsAtItsDistance) {
    Ground();
    Steps(1);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 9.5f));
    EXPECT_TRUE(Physics2D::Raycast({0, 10}, {0, -3}, 10.5f)) << "direction need not be unit";
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, 0}, 100)) << "no direction, no hit";
    // Far out a short ray's end rounds onto its start; such rays and non-finite starts hit nothing.
    EXPECT_FALSE(Physics2D::Raycast({1.1e8f, 1.8e8f}, {0, -1}, 5));
    EXPECT_FALSE(Physics2D::Raycast({std::nanf(""), 10}, {0, -1}, 100));
    EXPECT_FALSE(Physics2D::Raycast({0, std::numeric_limits<float>::infinity()}, {0, -1}, 100));
}

TEST_F(PhysicsFixture, ScreenRayHitsBoxesOnItsLayerNearestFirstWithPoints) {
    const int drawArea = Layers::NameToLayer("DrawArea");
    // All boxes share the centre x = 1, y = 2, so only depth, layer and size decide what a ray
    // along z hits.
    auto makeBox = [&](const char* name, float z, int layer, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().setPosition({1, 2, z});
        go->AddComponent<BoxCollider3D>()->size = size;
        return go;
    };
    // The far box is made first so that creation order cannot pass for nearest first. From z = -10
    // the front faces lie 19.9 and 14.9 away, which is why the limit of 15.5 at the end leaves one
    // hit.
    makeBox("DrawAreaFar", 10, drawArea, {8, 8, 0.2f});
    makeBox("DrawAreaNear", 5, drawArea, {8, 8, 0.2f});
    makeBox("Elsewhere", 3, Layers::NameToLayer("UI"), {8, 8, 0.2f});
    // The ray passes 0.5, 0.5 from this box's centre. Turned by 45 degrees that is about 0.71
    // along one of the box's own axes, inside its half size of 1.
    GameObject* turned = makeBox("DrawAreaTurned", 20, drawArea, {2, 2, 2});
    turned->transform().setRotation(RotationZ(45));

    // A camera-made ray: any type with origin and direction.
    struct CameraRay {
        // The direction has length 2, yet the distance is expected in world units: 4.9 - (-10) =
        // 14.9, not half of that.
        Vector3 origin, direction;
    } ray{{1.5f, 2.5f, -10}, {0, 0, 2}};
    auto hits = Physics3D::RaycastAllFrom(ray, Physics3D::kInfinity, 1u << drawArea);
    // ASSERT stops the test here on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "DrawAreaNear");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "DrawAreaFar");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "DrawAreaTurned");
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[0].point.y, 2.5f, 1e-5f);
    EXPECT_NEAR(hits[0].point.z, 4.9f, 1e-5f);
    EXPECT_NEAR(hits[0].distance, 14.9f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);

    // Outside the boxes' extent, or only other layers: nothing.
    EXPECT_TRUE(Physics3D::RaycastAll({{20, 2, -10}, {0, 0, 1}}, Physics3D::kInfinity, 1u << drawArea).empty());
    // The same line with the other mask finds the box at z = 3, which stands in front of the
    // others but was absent from the hits above.
    auto ui = Physics3D::RaycastAll({{1.5f, 2.5f, -10}, {0, 0, 1}}, Physics3D::kInfinity, 1u << Layers::NameToLayer("UI"));
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0].collider->gameObject()->name, "Elsewhere");
    // Within a distance limit.
    EXPECT_EQ(Physics3D::RaycastAll({{1.5f, 2.5f, -10}, {0, 0, 1}}, 15.5f, 1u << drawArea).size(), 1u);
}

TEST_F(PhysicsFixture, ScreenRayIgnoresDeactivatedBoxesAndTriggersAsTheSettingSays) {
    const int drawArea = Layers::NameToLayer("DrawArea");
    GameObject* go = GameObject::Create("DrawArea");
    go->layer = drawArea;
    auto* box = go->AddComponent<BoxCollider3D>();
    box->size = {4, 4, 1};
    const Ray3D ray{{0, 0, -5}, {0, 0, 1}};
    // Shows that the ray does hit the box, so that the empty results below can only come from the
    // one thing changed before each.
    EXPECT_EQ(Physics3D::RaycastAll(ray, Physics3D::kInfinity, 1u << drawArea).size(), 1u);
    box->isTrigger = true;
    // The 3D query obeys the same setting as the 2D ones; there is no separate switch for it here.
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_TRUE(Physics3D::RaycastAll(ray, Physics3D::kInfinity, 1u << drawArea).empty());
    // Triggers count again from here, so the last empty result is due to the deactivation and not
    // to the setting.
    Physics2D::setQueriesHitTriggers(true);
    go->SetActive(false);
    EXPECT_TRUE(Physics3D::RaycastAll(ray, Physics3D::kInfinity, 1u << drawArea).empty());
}
