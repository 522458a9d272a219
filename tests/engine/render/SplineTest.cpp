// The spline passes through every control point; its mesh follows size and normal, and is rebuilt
// at most once a frame when the points change.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/SplineComputer.h"
#include "engine/render/SplineMesh.h"

using namespace Engine;

class SplineTest : public EngineFixture {
protected:
    SplineComputer* spline = nullptr;
    SplineMesh* mesh = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        auto* go = GameObject::Create("Spline");
        spline = go->AddComponent<SplineComputer>();
        mesh = go->AddComponent<SplineMesh>();
    }
    static std::vector<SplinePoint> Points() {
        return {{{0, 0, 0}, {0, 1, 0}, 1, Color::White()}, {{2, 1, 0}, {0, 1, 0}, 2, Color::White()},
                {{3, -1, 0}, {0, 1, 0}, 1, Color::White()}, {{6, 0.5f, 0}, {0, 1, 0}, 0.5f, Color::White()}};
    }
};

TEST_F(SplineTest, PassesThroughEveryControlPoint) {
    spline->SetPoints(Points());
    for (int i = 0; i < spline->pointCount(); ++i) {
        const SplineSample s = spline->Evaluate(spline->PointPercent(i));
        EXPECT_NEAR(glm::distance(s.position, Points()[static_cast<size_t>(i)].position), 0.0f, 1e-4f) << "point " << i;
        EXPECT_NEAR(s.size, Points()[static_cast<size_t>(i)].size, 1e-5f);
    }
    // In between it is smooth: the tangent just before and after an inner point agree.
    const float p = spline->PointPercent(1);
    EXPECT_GT(glm::dot(spline->Evaluate(p - 1e-3f).direction, spline->Evaluate(p + 1e-3f).direction), 0.999f);
}

TEST_F(SplineTest, LocalPointsFollowTheObject) {
    spline->worldSpace = false;
    spline->transform().setPosition({10, 0, 0});
    spline->SetPoints(Points());
    EXPECT_NEAR(spline->Evaluate(1).position.x, 16.0f, 1e-4f);
}

TEST_F(SplineTest, MeshWidthComesFromSizeAcrossTheNormal) {
    spline->SetPoints({{{0, 0, 0}, {0, 1, 0}, 2, Color::White()}, {{4, 0, 0}, {0, 1, 0}, 2, Color::White()}});
    mesh->width = 0.5f;
    spline->RebuildImmediate();
    ASSERT_FALSE(mesh->mesh().vertices.empty());
    for (size_t i = 0; i + 1 < mesh->mesh().vertices.size(); i += 2) {
        const Vector3 a = mesh->mesh().vertices[i], b = mesh->mesh().vertices[i + 1];
        EXPECT_NEAR(a.y - b.y, 1.0f, 1e-4f);  // size 2 × width 0.5, along the normal (y)
        EXPECT_NEAR(a.x, b.x, 1e-4f);
    }
}

TEST_F(SplineTest, RebuildsOncePerFrameWhenThePointsChange) {
    Frames(1);
    const int before = mesh->rebuildCount();
    spline->SetPoints(Points());
    spline->SetPoints(Points());  // two changes in one frame
    Frames(1);
    EXPECT_EQ(mesh->rebuildCount(), before + 1);
    Frames(3);  // nothing changed
    EXPECT_EQ(mesh->rebuildCount(), before + 1);
}
