// Bodies: kinematic moves that land exactly, moving pieces that carry what rests on them, movement
// constraints, transforms moved by code, determinism, and surviving the world's removal.
#include "PhysicsFixture.h"

#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PolygonCollider2D.h"

#include <cstring>

using namespace Engine;

// Puts bodies into the physics world, gives them moves, forces, constraints or bad data, runs a
// number of fixed steps and compares what the bodies, transforms, colliders and log then say.
// Requests such as MovePosition take effect in the next step, so the order is set up, Steps, then
// read. Steps are 0.02 s long: a speed of 1 kept for 50 of them covers 1 unit. Simple objects are
// built in code, while centre of mass and nesting cases go through TemplateLoader as JSON text, so
// that reading the content is tested along with the physics.
TEST_F(PhysicsFixture, KinematicPieceMovedEveryStepLandsOnItsTargetExactlyAndCarriesItsLoad) {
    GameObject* belt = Box("Belt", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic, false, "Gimmicks");
    // The load's underside starts at 0.75 - 0.25 = 0.5 and the belt's top is at 0.25, so it has a
    // quarter unit to fall before it can be carried.
    GameObject* load = Box("Load", {0, 0.75f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, "Car");
    load->GetComponent<BoxCollider2D>()->SetFriction(1);
    auto* rb = belt->GetComponent<Rigidbody2D>();
    Steps(20);  // the load settles
    const float loadX0 = load->transform().position().x;
    for (int i = 1; i <= 100; ++i) {
        // Computed from i rather than added up, so rounding does not build up in the target
        // itself. The last one is 100 * 0.013 = 1.3, the distance the load is expected to have
        // travelled.
        const Vector2 target(0.013f * static_cast<float>(i), 0.0f);
        rb->MovePosition(target);
        Steps(1);
        // Exact equality on purpose: a tolerance would hide a small error that adds up over many
        // steps. ASSERT stops at the first step that misses.
        ASSERT_EQ(rb->position(), target) << "step " << i;
        ASSERT_EQ(belt->transform().position().x, target.x);
    }
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)) << "the move's velocity lasts one step";
    EXPECT_NEAR(load->transform().position().x - loadX0, 1.3f, 0.05f) << "carried by friction";
}

TEST_F(PhysicsFixture, DynamicMovePositionMovesThroughTheStep) {
    GameObject* box = Box("Front", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    // Half a unit in one 0.02 s step takes 25 units a second, and neither gravity nor damping in
    // that same step may show in where the box lands.
    rb->MovePosition({0.5f, 0.25f});  // under gravity, and with the default angular drag
    Steps(1);
    EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.25f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)) << "keeps its own velocity afterwards";
    rb->MoveRotation(30);
    Steps(1);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(box->transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ConstraintsFreezeTheirAxes) {
    GameObject* box = Box("Body", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetConstraints(FreezePositionY | FreezeRotation);
    // Both the 3 upwards and the spin below go against frozen axes and must have no effect. Only x
    // is free: 1 unit a second for 50 steps gives x = 1.
    rb->setVelocity({1, 3});
    rb->setAngularVelocity(90);
    Steps(50);
    EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f) << "gravity does not move a frozen y";
    EXPECT_NEAR(box->transform().position().x, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(rb->rotation(), 0.0f);
    rb->SetConstraints(RigidbodyConstraintsNone);
    // 0.2 s of falling is enough to pass 4.9. Had the upward 3 been kept while y was frozen, the
    // box would now rise by up to 0.6 before gravity's share and the check would fail.
    Steps(10);
    EXPECT_LT(box->transform().position().y, 4.9f);
}

TEST_F(PhysicsFixture, GravityScaleZeroFloatsAndMassOverridesDensity) {
    GameObject* box = Box("Body", {0, 5}, {2, 2}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->GetMass(), 1.0f) << "mass 1 by default whatever the size";
    rb->SetMass(3);
    EXPECT_FLOAT_EQ(rb->GetMass(), 3.0f);
    rb->SetGravityScale(0);
    Steps(20);
    EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f);
}

TEST_F(PhysicsFixture, TransformMovedByCodeMovesTheBodyAndChildCollidersMoveWithTheirBody) {
    // Without gravity the body stays where it is put, so its place after a step comes from the
    // transform alone.
    Physics2D::setGravity({0, 0});
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody2D>();
    // The part has a collider but no Rigidbody2D of its own, so its shape has to join the body of
    // its parent.
    GameObject* part = GameObject::Create("Part", &car->transform());
    part->transform().setLocalPosition({2, 0, 0});
    part->AddComponent<CircleCollider2D>()->radius = 0.25f;
    Steps(1);
    car->transform().setPosition({10, 0, 0});
    car->transform().setRotation(RotationZ(90));
    Steps(1);
    EXPECT_NEAR(car->GetComponent<Rigidbody2D>()->position().x, 10.0f, 1e-5f);
    // The child's shape sits 2 units along the body's turned x axis.
    EXPECT_TRUE(part->GetComponent<CircleCollider2D>()->OverlapPoint({10, 2}));
    // (12, 0) is where the part would be if the body had taken the new position but not the
    // rotation.
    EXPECT_FALSE(part->GetComponent<CircleCollider2D>()->OverlapPoint({12, 0}));
    EXPECT_EQ(part->GetComponent<CircleCollider2D>()->attachedRigidbody(), car->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsFixture, ColliderMovesToAStaticBodyOfItsOwnWhenItsBodyGoes) {
    GameObject* go = Box("Thing", {3, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* col = go->GetComponent<BoxCollider2D>();
    EXPECT_NE(col->attachedRigidbody(), nullptr);
    // Immediate, and no step runs before the checks: the collider must have changed bodies by the
    // time this returns.
    World::DestroyImmediate(go->GetComponent<Rigidbody2D>());
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(col->OverlapPoint({3, 1})) << "still in the world, as a static collider";
    // Straight down at x = 3, the ray should meet the box's top at y = 1.5.
    RaycastHit2D hit = Physics2D::Raycast({3, 10}, {0, -1});
    EXPECT_EQ(hit.collider, col);
}

TEST_F(PhysicsFixture, BadShapesAreReportedNamingTheObject) {
    LogCapture log;
    GameObject* parent = GameObject::Create("Stage");
    GameObject* go = GameObject::Create("Spike", &parent->transform());
    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {1, 0}};
    poly->Rebuild();
    EXPECT_TRUE(log.Contains("PolygonCollider2D on \"Stage/Spike\": needs at least three points"));
    // The edges (0, 0)-(2, 2) and (2, 0)-(0, 1) cross at about (0.67, 0.67).
    poly->points = {{0, 0}, {2, 2}, {2, 0}, {0, 1}};  // a bow tie
    poly->Rebuild();
    EXPECT_TRUE(log.Contains("crosses itself"));
    // A concave outline (an L) is split and collides where the L is, not in its notch.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Drops the two errors provoked above, so that the count below is about the L alone.
    log.Clear();
    poly->Rebuild();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    // This point is within the L's bounding box but in its notch, so a shape built from the bounds
    // would fail here.
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
}

namespace {
// The state of a small pile of boxes and a wheel after two seconds, as raw bits.
std::vector<float> RunPile() {
    // Both runs must start from the same state; anything left from the first would change the
    // second.
    Engine::ResetAll();
    Engine::World::Get().CreateScene("Pile");
    auto* ground = GameObject::Create("Ground");
    // A shallow V with its lowest point at (0, -2): the boxes slide towards the middle and keep
    // pushing on each other, which gives the solver many contacts to order.
    ground->AddComponent<EdgeCollider2D>()->points = {{-20, 0}, {0, -2}, {20, 0}};
    ground->GetComponent<EdgeCollider2D>()->Rebuild();
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto* go = GameObject::Create("Box");
        // Four columns 0.9 apart and three rows 1.1 apart. Box 6 is in column 2, row 1: x = 2 *
        // 0.9 - 1.5 = 0.3, y = 1 + 1.1 = 2.1, and it is turned by 42 degrees.
        go->transform().setPosition({static_cast<float>(i % 4) * 0.9f - 1.5f, 1.0f + static_cast<float>(i / 4) * 1.1f, 0});
        go->transform().setRotation(RotationZ(static_cast<float>(i) * 7.0f));
        bodies.push_back(go->AddComponent<Rigidbody2D>());
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
        go->GetComponent<BoxCollider2D>()->Rebuild();
    }
    // The frame time is passed in as a constant, so no clock reading can differ between the runs.
    for (int f = 0; f < 120; ++f) Runtime::Frame(1.0 / 60.0);
    std::vector<float> out;
    // Five floats per body, in order of creation. The caller relies on this layout when it reads
    // index 1 as the first box's y.
    for (auto* rb : bodies) {
        out.push_back(rb->position().x);
        out.push_back(rb->position().y);
        out.push_back(rb->rotation());
        out.push_back(rb->velocity().x);
        out.push_back(rb->angularVelocity());
    }
    return out;
}
}  // namespace

TEST_F(PhysicsFixture, TheSameSimulationTwiceGivesIdenticalStates) {
    const std::vector<float> a = RunPile();
    const std::vector<float> b = RunPile();
    // Must come before the memcmp, which reads a.size() floats from b as well.
    ASSERT_EQ(a.size(), b.size());
    // Compares bits, not values: even 0 against -0 counts as a difference. Equal NaNs would pass,
    // but the check below fails if the first box's y is NaN.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(a[1], -2.5f) << "the pile rests on the ground";
}

TEST_F(PhysicsFixture, BodiesSurviveTheWorldBeingRemovedAndComeBackInANewOne) {
    GameObject* go = Box("Body", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    Ground();
    Steps(5);
    Runtime::RemoveAllModules();
    EXPECT_EQ(PhysicsWorld2D::Find(), nullptr);
    // The Box2D world owns its bodies and frees them when it goes, so a pointer kept here would
    // dangle.
    EXPECT_EQ(go->GetComponent<Rigidbody2D>()->box2dBody(), nullptr);
    // Re-enabling builds everything again in a fresh world.
    go->SetActive(false);
    go->SetActive(true);
    // Only this object was switched off and on again, so the check below asks just that it falls,
    // not where it comes to rest.
    Steps(100);
    EXPECT_NE(PhysicsWorld2D::Find(), nullptr);
    EXPECT_LT(go->transform().position().y, 4.0f);
}

namespace {
// A post 0.5 wide and 2 tall standing on its foot (its origin), tilted 30° onto one corner, with the
// given "centerOfMass" entry of its Rigidbody2D (empty: none).
GameObject* TiltedPost(const std::string& centerOfMass) {
    // Turned by 30 degrees, the corner (-0.25, 0) lies at about (-0.217, -0.125) from the origin.
    // The height of 0.13 therefore starts the post just clear of the ground, leaning left over
    // that corner.
    const std::string text = R"({"name": "Post", "rotation": 30, "position": [0, 0.13, 0], "components": [
        {"type": "Rigidbody2D")" + (centerOfMass.empty() ? "" : ", \"centerOfMass\": " + centerOfMass) + R"(},
        {"type": "BoxCollider2D", "size": [0.5, 2], "offset": [0, 1], "friction": 1}]})";
    // The name only labels messages; the content is the text itself. A failed load gives null.
    return TemplateLoader::InstantiateText(text, "Post.json");
}
}  // namespace

TEST_F(PhysicsFixture, CentreOfMassFromContentDecidesWhetherATiltedPostFallsOrRightsItself) {
    Ground();
    // The post falls if its centre lies left of the corner at x = -0.217. Turned by 30 degrees,
    // (0, 1) comes to x = -0.5 and falls, (0, 0.1) to -0.05 and rights itself, (-0.2, 0.1) to
    // -0.173 - 0.05 = -0.223 and just falls.
    struct Case {
        // Pasted into the JSON as it stands, so an empty string leaves the key out while "null"
        // writes it with a null value.
        const char* centre;
        Vector2 expected;  // in the body's space
        bool standsUp;
    } cases[] = {
        {"", {0, 1}, false},                // the box's middle: over the corner, it falls
        {"null", {0, 1}, false},            // left out explicitly
        {"[0, 0.1]", {0, 0.1f}, true},      // a ballast at the foot: it rocks back onto its base
        {"[-0.2, 0.1]", {-0.2f, 0.1f}, false},  // low, but already past the corner it leans on
    };
    for (const Case& c : cases) {
        GameObject* post = TiltedPost(c.centre);
        ASSERT_NE(post, nullptr) << c.centre;
        auto* rb = post->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(rb->GetCenterOfMass().x, c.expected.x, 1e-5f) << c.centre;
        EXPECT_NEAR(rb->GetCenterOfMass().y, c.expected.y, 1e-5f) << c.centre;
        EXPECT_FLOAT_EQ(rb->GetMass(), 1.0f) << "the mass stays the configured one";
        Steps(150);
        // Whole turns are taken off and the sign dropped: 358 becomes -2 and then 2, so a post
        // that went round still counts as upright.
        const float tilt = std::fabs(std::remainder(rb->rotation(), 360.0f));
        // The limits of 2 and 60 leave a gap around the starting 30, so a post that never moved
        // fails in both kinds of case.
        if (c.standsUp) EXPECT_LT(tilt, 2.0f) << c.centre;
        else EXPECT_GT(tilt, 60.0f) << c.centre;
        // Gone at once, so the next post does not start inside this one.
        World::DestroyImmediate(post);
    }
}

TEST_F(PhysicsFixture, ACentreOfMassOutsideTheShapesIsReportedAndTheShapesMiddleUsed) {
    struct Case {
        // The box spans x from -0.25 to 0.25 and y from 0 to 2 in the body's space; the cases sit
        // on its corner, above it and to its left.
        const char* centre;
        const char* error;  // expected in the log; empty: loads cleanly
    } cases[] = {
        {"[0.25, 2]", ""},  // on the bounds' corner: still inside
        {"[0, 2.5]", "Rigidbody2D on \"Post\": centerOfMass (0.000000, 2.500000) lies outside the body's shapes"},
        {"[-1, 1]", "lies outside the body's shapes; their middle is used"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        GameObject* post = TiltedPost(c.centre);
        ASSERT_NE(post, nullptr);
        auto* rb = post->GetComponent<Rigidbody2D>();
        if (*c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << c.centre;
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once, not once per shape";
            EXPECT_NEAR(rb->GetCenterOfMass().y, 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.centre;
        }
        World::DestroyImmediate(post);
    }
    // Not a pair of numbers: the load fails naming the file and the field.
    LogCapture log;
    // The inner quotes make this valid JSON holding a string, so the field's type is what gets
    // refused, not the syntax.
    EXPECT_EQ(TiltedPost("\"low\""), nullptr);
    EXPECT_TRUE(log.Contains("Post.json")) << (log.Lines().empty() ? "" : log.Lines().back().text);
}

TEST_F(PhysicsFixture, MovesLandOnTheirTargetWhenTheMassSitsOffTheOrigin) {
    Physics2D::setGravity({0, 0});
    GameObject* box = Box("Front", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetCenterOfMass(Vector2(0.4f, -0.3f));
    // Box2D moves a body by its centre of mass, so the turn swings the origin. Turned by 90
    // degrees the offset (0.4, -0.3) becomes (0.3, 0.4): the centre has to go from (0.4, -0.3) to
    // (0.8, 0.65), not just by (0.5, 0.25). Moving it by the plain difference would leave the
    // origin at (0.6, -0.45).
    rb->MovePosition({0.5f, 0.25f});
    rb->MoveRotation(90);
    Steps(1);
    EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
    // Turning on its own while moved.
    rb->setAngularVelocity(-180);
    // No rotation is asked for, so the body's own spin goes on, about -3.6 degrees in this step,
    // and the move must allow for the swing that causes.
    rb->MovePosition({1, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-3f);
    const Vector2 world = rb->worldCenterOfMass();
    // Derived from the body's current position and angle, so the test need not know the exact
    // angle reached.
    const Vector2 expected = rb->GetRelativePoint(Vector2(0.4f, -0.3f));
    EXPECT_NEAR(world.x, expected.x, 1e-4f);
    EXPECT_NEAR(world.y, expected.y, 1e-4f);
}

// Scales multiply down a hierarchy: each number is in range, but a shape or body far beyond what
// Box2D can work with (it used to stop the game on an assertion) is left out with an error naming its
// object, and the world steps on.
TEST_F(PhysicsFixture, BodiesAndShapesNestedFarOutsideTheWorldAreLeftOut) {
    Ground();
    auto nested = [](int levels, const std::string& components) {
        std::string text = R"({"name": "Box", "components": [)" + components + "]}";
        // Wraps from the inside out, so counting down makes S0 the outermost and the path reads
        // S0/S1/.../Box.
        for (int i = levels - 1; i >= 0; --i)
            text = R"({"name": "S)" + std::to_string(i) + R"(", "scale": [1000000, 1000000, 1], "children": [)" + text + "]}";
        return text;
    };
    const struct {
        const char* name;
        // Each level multiplies the scale by 1e6: four give 1e24, which a float still holds, while
        // seven give 1e42, which overflows to infinity, and infinity times a zero position is NaN.
        int levels;
        std::string components;
        const char* error;
    } cases[] = {
        {"box 1e24 units", 4, R"({"type": "BoxCollider2D"})", "BoxCollider2D on \"S0/S1/S2/S3/Box\": lies outside the physics world"},
        {"circle 1e24 units", 4, R"({"type": "CircleCollider2D"})", "CircleCollider2D on \"S0/S1/S2/S3/Box\": lies outside"},
        {"polygon 1e24 units", 4, R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]})", "PolygonCollider2D on"},
        {"edge 1e24 units", 4, R"({"type": "EdgeCollider2D", "points": [[0, 0], [1, 0]]})", "EdgeCollider2D on"},
        {"static body at NaN", 7, R"({"type": "BoxCollider2D"})", "BoxCollider2D on \"S0/S1/S2/S3/S4/S5/S6/Box\": lies outside"},
        {"dynamic body at NaN", 7, R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D"})", "Rigidbody2D on \"S0/S1/S2/S3/S4/S5/S6/Box\": lies outside"},
        {"dynamic body 1e24 units", 4, R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D"})", "CircleCollider2D on"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        GameObject* root = TemplateLoader::InstantiateText(nested(c.levels, c.components), "Nested.json");
        // Loading has to succeed, since each number is valid by itself; the error is expected from
        // the physics.
        ASSERT_NE(root, nullptr) << c.name;
        Steps(5);
        EXPECT_TRUE(log.Contains(c.error)) << c.name << ": " << (log.Lines().empty() ? "no error" : log.Lines().back().text);
        World::Destroy(root);
        Steps(1);
    }
    // Within the range nesting works as before: scaled up a million times and back down, a box falls.
    LogCapture log;
    // The scales cancel to 1, and the local height of 0.000005 becomes 5 units under the parent's
    // scale, which leaves the box room to fall.
    GameObject* root = TemplateLoader::InstantiateText(
        R"({"name": "Up", "scale": [1000000, 1000000, 1], "children": [{"name": "Down", "scale": [0.000001, 0.000001, 1],
            "position": [0, 0.000005, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})",
        "Nested.json");
    ASSERT_NE(root, nullptr);
    Transform* down = root->transform().Find("Down");
    ASSERT_NE(down, nullptr);
    const float y0 = down->position().y;
    Steps(20);
    EXPECT_FALSE(log.Contains("outside the physics world"));
    EXPECT_LT(down->position().y, y0 - 0.1f) << "the body is simulated";
}
