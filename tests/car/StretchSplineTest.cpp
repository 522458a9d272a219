// The stretched body's mesh is worked out again only when the curve would change: its points or their
// sizes, its settings, or where its object stands; a car that has not changed shape keeps its mesh.
#include "EngineFixture.h"
#include "car/StretchSpline.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <functional>

using Project::Game::SplineControlPoint;
using Project::Game::StretchSpline;

// Runs a table of changes against a spline that already has a built mesh. Each case gets a fresh
// object, is built once to give a baseline, has one change applied and is then rebuilt the same
// way. The mesh's stale flag after the second rebuild shows whether that change counted.
class StretchSplineTest : public EngineFixture {};

TEST_F(StretchSplineTest, TheMeshIsRedoneOnlyWhenTheCurveWouldChange) {
    auto point = [](float x, float y) {
        SplineControlPoint p;
        p.position = {x, y, 0};
        return p;
    };
    struct Case {
        const char* what;
        std::function<void(StretchSpline&, std::vector<SplineControlPoint>&)> change;
        bool redone;
    };
    const Case cases[] = {
        {"nothing", [](StretchSpline&, std::vector<SplineControlPoint>&) {}, false},
        {"only a point's normal (not used by the curve)", [](StretchSpline&, auto& p) { p[1].normal = {1, 0, 0}; }, false},
        {"a point moved", [](StretchSpline&, auto& p) { p[1].position.y += 0.01f; }, true},
        {"a point's size", [](StretchSpline&, auto& p) { p[2].size = 0.5f; }, true},
        {"a point more", [&](StretchSpline&, auto& p) { p.push_back(point(4, 0)); }, true},
        {"the radius", [](StretchSpline& s, auto&) { s.radius = 0.3f; }, true},
        {"the colour", [](StretchSpline& s, auto&) { s.color = Engine::Color::White(); }, true},
        {"the object moved", [](StretchSpline& s, auto&) { s.transform().setPosition({1, 0, 0}); }, true},
    };
    for (const Case& c : cases) {
        Engine::GameObject* body = Engine::GameObject::Create("Stretch");
        auto* renderer = body->AddComponent<Engine::MeshRenderer>();
        auto* spline = body->AddComponent<StretchSpline>();
        std::vector<SplineControlPoint> points{point(0, 0), point(1, 0.5f), point(2, 0.5f), point(3, 0)};
        spline->SetControlPoints(points);
        spline->Rebuild();
        // Carries out the pending build, so that vertices exist and the flag starts clear. Without
        // it the cases that expect no redo would still see the first Rebuild's flag.
        renderer->mesh->Ensure();
        ASSERT_FALSE(renderer->mesh->vertices.empty()) << c.what;
        c.change(*spline, points);
        // The points are handed over again in each case, changed or not. For "nothing" this shows
        // that setting equal points does not count as a change.
        spline->SetControlPoints(points);
        spline->Rebuild();
        EXPECT_EQ(renderer->mesh->stale, c.redone) << c.what;
        // Only a kept mesh must still have vertices; one waiting to be redone may be empty.
        EXPECT_FALSE(renderer->mesh->vertices.empty() && !c.redone) << c.what << ": the kept mesh is gone";
    }
}
