// Shapes a stage author (or an attacker) can write: every outline and line accepted makes pieces Box2D
// takes without stopping the game on an assertion, and the ones refused are named with their file,
// object and field. Joints to their own body, and bodies the physics flings beyond its range, are held
// back before Box2D sees them.
// Labels: outside-input
#include "PhysicsFixture.h"

#include "engine/app/Log.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/ShapeLimits.h"

#include <box2d/b2_polygon_shape.h>

#include <chrono>
#include <cmath>
#include <random>

using namespace Engine;

namespace {
std::string Points(const std::vector<Vector2>& p) {
    std::string s = "[";
    for (size_t i = 0; i < p.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s[%.6g, %.6g]", i ? ", " : "", static_cast<double>(p[i].x), static_cast<double>(p[i].y));
        s += buf;
    }
    return s + "]";
}

std::string Shape(const char* type, const std::string& points, const char* scale = "1") {
    return R"({"name": "Stage", "scale": )" + std::string(scale) + R"(, "children": [{"name": "Spike", "components": [{"type": ")" +
           type + R"(", "points": )" + points + "}]}]}";
}

// A comb: a spine along the bottom with `teeth` teeth standing up from it.
std::vector<Vector2> Comb(int teeth) {
    std::vector<Vector2> p{{0, 0}, {static_cast<float>(teeth), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        const float x = static_cast<float>(i);
        p.push_back({x + 1, 10});
        p.push_back({x + 0.5f, 10});
        p.push_back({x + 0.5f, 1});
        p.push_back({x, 1});
    }
    p.pop_back();
    return p;
}
}  // namespace

TEST_F(PhysicsFixture, ShapesBeyondTheLimitsAreRefusedAtLoadNamingFileObjectAndField) {
    std::vector<Vector2> tooMany;
    for (size_t i = 0; i <= ContentLimits::kMaxShapePoints; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(ContentLimits::kMaxShapePoints + 1);
        tooMany.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    std::vector<Vector2> closeLine;
    for (int i = 0; i < 100; ++i) closeLine.push_back({static_cast<float>(i / 2) + 0.001f * static_cast<float>(i % 2), 0});
    const struct {
        const char* name;
        const char* type;
        std::string points;
        const char* error;
    } cases[] = {
        {"two points 0.001 apart", "PolygonCollider2D", "[[0, 0], [0.001, 0], [0, 10]]",
         "Shapes.json: object \"Stage/Spike\": field \"points\" of PolygonCollider2D: points 0 and 1 are 0.001 apart (at least 0.01 needed)"},
        {"four points, two 0.001 apart", "PolygonCollider2D", "[[0, 0], [0.001, 0], [5, 5], [0, 10]]", "points 0 and 1 are 0.001 apart"},
        {"closed twice", "PolygonCollider2D", "[[0, 0], [1, 0], [0, 1], [0, 0]]", "points 3 and 0 are 0 apart"},
        {"a long sliver", "PolygonCollider2D", "[[0, 0], [10000, 0], [5000, 0.02]]", "times longer than it is thick (at most 1e+05)"},
        {"all in a line", "PolygonCollider2D", "[[0, 0], [1, 0], [2, 0]]", "the outline encloses no area"},
        {"too many points", "PolygonCollider2D", Points(tooMany), "field \"points\" of PolygonCollider2D: has 1001 points (at most 1000)"},
        {"too many line points", "EdgeCollider2D", Points(tooMany), "field \"points\" of EdgeCollider2D: has 1001 points (at most 1000)"},
        {"fifty close pairs in a line, one message", "EdgeCollider2D", Points(closeLine),
         "field \"points\" of EdgeCollider2D: points 0 and 1 are 0.001 apart (at least 0.01 needed) (and 49 more pairs)"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(TemplateLoader::InstantiateText(Shape(c.type, c.points), "Shapes.json"), nullptr) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name << ": " << (log.Lines().empty() ? "no error" : log.Lines().back().text);
    }
}

// Each number and point is fine at load; the scale above brings the points together. The shape is
// left out with one line naming it, and the world steps on.
TEST_F(PhysicsFixture, ShapesThatScalesMakeTooSmallAreLeftOutNamingTheObject) {
    const struct {
        const char* type;
        const char* points;
        const char* error;
    } cases[] = {
        {"PolygonCollider2D", "[[0, 0], [1, 0], [0, 10]]", "PolygonCollider2D on \"Stage/Spike\": points 0 and 1 are 0.001 apart"},
        {"EdgeCollider2D", "[[0, 0], [1, 0], [2, 0], [3, 0]]", "EdgeCollider2D on \"Stage/Spike\": points 0 and 1 are 0.001 apart (at least 0.01 needed) (and 2 more pairs)"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        GameObject* root = TemplateLoader::InstantiateText(Shape(c.type, c.points, "0.001"), "Shapes.json");
        ASSERT_NE(root, nullptr) << c.type;
        Steps(3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.type;
        EXPECT_TRUE(log.Contains(c.error)) << c.type << ": " << (log.Lines().empty() ? "no error" : log.Lines().back().text);
        World::Destroy(root);
        Steps(1);
    }
}

// Whatever points are given, every piece accepted is one Box2D builds: its welding of near points and
// its area check would stop the test here otherwise.
TEST(ShapeLimits, EveryAcceptedPieceIsOneBox2DTakes) {
    std::mt19937 rng(30);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        const int n = 3 + static_cast<int>(rng() % 8);
        const float size = std::pow(10.0f, static_cast<float>(static_cast<int>(rng() % 7)) - 3.0f);  // 0.001 to 1000
        std::uniform_real_distribution<float> at(0, size);
        std::vector<Vector2> p;
        for (int i = 0; i < n; ++i) p.push_back({at(rng), at(rng)});
        if (rng() % 4 == 0) p[1] = p[0] + Vector2(size * 1e-3f, 0);  // a near pair
        const ShapeLimits::Decomposition d = ShapeLimits::DecomposePolygon(p);
        EXPECT_EQ(d.pieces.empty(), !d.error.empty());
        for (const auto& piece : d.pieces) {
            ASSERT_GE(piece.size(), 3u);
            ASSERT_LE(piece.size(), static_cast<size_t>(b2_maxPolygonVertices));
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
            b2PolygonShape shape;
            shape.Set(v, static_cast<int32>(piece.size()));
            b2MassData mass;
            shape.ComputeMass(&mass, 1.0f);
            EXPECT_GT(mass.mass, 0.0f);
        }
        accepted += d.error.empty();
    }
    EXPECT_GT(accepted, 2000) << "the random outlines include usable ones";
}

// A comb at the point limit (it used to take memory in the square of its point count on the way to
// a crash) loads, stands where its outline is, and a box lands on its teeth.
TEST_F(PhysicsFixture, AConcaveOutlineAtThePointLimitLoadsAndCollides) {
    const std::vector<Vector2> comb = Comb(static_cast<int>((ContentLimits::kMaxShapePoints - 1) / 4));
    ASSERT_LE(comb.size(), ContentLimits::kMaxShapePoints);
    LogCapture log;
    GameObject* root = TemplateLoader::InstantiateText(Shape("PolygonCollider2D", Points(comb)), "Comb.json");
    ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* poly = root->transform().Find("Spike")->gameObject()->GetComponent<PolygonCollider2D>();
    EXPECT_TRUE(poly->OverlapPoint({10.75f, 9}));
    EXPECT_FALSE(poly->OverlapPoint({10.25f, 9}));
    EXPECT_TRUE(poly->OverlapPoint({10.25f, 0.5f}));
    GameObject* box = Box("Box", {20, 12}, {2, 1}, RigidbodyType2D::Dynamic);
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, 10.5f, 0.1f) << "resting on the teeth";
}

// A ground line with nearly aligned points along its top splits into slivers too thin to matter:
// they are left out, and the ground still holds.
TEST_F(PhysicsFixture, NearlyAlignedPointsLeaveOnlyHarmlessSliversOut) {
    std::vector<Vector2> ground{{0, 0}, {40, 0}};
    for (int i = 40; i >= 0; --i) ground.push_back({static_cast<float>(i), 1 + 0.0001f * static_cast<float>(i % 2)});
    LogCapture log;
    GameObject* root = TemplateLoader::InstantiateText(Shape("PolygonCollider2D", Points(ground)), "Ground.json");
    ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    GameObject* box = Box("Box", {20, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, 1.5f, 0.05f);
}

// A joint tied to its own object's body, however the reference reaches it, is refused as the file
// loads, naming the file, object and field; one tied to another object's body loads.
TEST_F(PhysicsFixture, AJointToItsOwnBodyIsRefusedAtLoadNamingFileObjectAndField) {
    const struct {
        const char* name;
        const char* joint;   // the joint's component entry on "Door/Leaf"
        const char* error;   // empty: it loads
    } cases[] = {
        {"the object itself", R"({"type": "HingeJoint2D", "connectedBody": {"ref": "Leaf"}})",
         "Door.json: object \"Door/Leaf\": field \"connectedBody\" of HingeJoint2D: is the joint's own body"},
        {"its body by id", R"({"type": "FixedJoint2D", "connectedBody": "#leafBody"})",
         "Door.json: object \"Door/Leaf\": field \"connectedBody\" of FixedJoint2D: is the joint's own body"},
        {"the frame's body", R"({"type": "HingeJoint2D", "connectedBody": {"ref": "."}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string text = R"({"name": "Door", "position": [0, 5, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Static"}],
            "children": [{"name": "Leaf", "components": [{"type": "Rigidbody2D", "id": "leafBody"}, {"type": "BoxCollider2D"}, )" +
                                 std::string(c.joint) + "]}]}";
        GameObject* root = TemplateLoader::InstantiateText(text, "Door.json");
        if (*c.error) {
            EXPECT_EQ(root, nullptr);
            EXPECT_TRUE(log.Contains(c.error)) << (log.Lines().empty() ? "" : log.Lines().back().text);
        } else {
            ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
            Steps(2);
            EXPECT_TRUE(root->transform().Find("Leaf")->gameObject()->GetComponent<Joint2D>()->isTied());
            World::Destroy(root);
            Steps(1);
        }
    }
}

// Code that ties a live joint to its own body gets a message, and the joint stays untied.
TEST_F(PhysicsFixture, AJointGivenItsOwnBodyByCodeStaysUntied) {
    LogCapture log;
    GameObject* root = TemplateLoader::InstantiateText(
        R"({"name": "Door", "position": [0, 5, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
            {"type": "HingeJoint2D"}]})",
        "Door.json");
    ASSERT_NE(root, nullptr);
    auto* hinge = root->GetComponent<HingeJoint2D>();
    hinge->connectedBody = root->GetComponent<Rigidbody2D>();
    hinge->Retie();
    Steps(30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("HingeJoint2D on \"Door\": field \"connectedBody\" is the joint's own body"));
    EXPECT_FALSE(hinge->isTied());
    EXPECT_LT(root->transform().position().y, 4.5f) << "the door falls, untied";
}

// Code (or a runaway of the solver) gives a body a velocity or place the physics cannot work with: it
// is put back where it was, at rest, and says so, until code places it again.
TEST_F(PhysicsFixture, ABodyFlungBeyondTheRangeIsHeldWhereItLastWas) {
    const struct {
        const char* name;
        Vector2 velocity;
    } cases[] = {
        {"not a number", {NAN, 0}},
        {"infinite", {0, -INFINITY}},
        {"huge", {1e30f, 0}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        GameObject* go = Box("Crate", {3, 4}, {1, 1}, RigidbodyType2D::Dynamic);
        auto* rb = go->GetComponent<Rigidbody2D>();
        Steps(2);
        const Vector2 before = rb->position();
        rb->setVelocity(c.velocity);
        Steps(1);
        EXPECT_TRUE(rb->WasHeldInRange()) << c.name;
        EXPECT_NEAR(rb->position().x, before.x, 0.01f) << c.name;
        EXPECT_NEAR(rb->position().y, before.y, 0.01f) << c.name;
        EXPECT_TRUE(std::isfinite(go->transform().position().x)) << c.name;
        EXPECT_TRUE(log.Contains("Rigidbody2D on \"Crate\": left the physics world's range")) << c.name;
        Steps(3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name << ": said once";
        rb->setPosition({0, 10});
        EXPECT_FALSE(rb->WasHeldInRange()) << c.name;
        Steps(3);
        EXPECT_LT(rb->position().y, 10.0f) << c.name << ": falls again";
        World::Destroy(go);
        Steps(1);
    }
}
