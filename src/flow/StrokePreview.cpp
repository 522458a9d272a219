/*
 * Keeps a world-space copy of the stroke, laid from the car's front, and draws it as dashes with a
 * dot at the end. Follow runs first and chooses between three cases: an open stroke lays the path
 * afresh each frame, a stretching car leaves the path in place and lowers the strength, and
 * anything else clears it. Build then reads that path and strength, and skips what the front has
 * already passed. Lay and Travelled are pure geometry and keep no state.
 */
#include "flow/StrokePreview.h"

#include "car/Car.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Project::Game {

using Engine::Color;
using Engine::Vector2;

// Offsets are taken from the stroke's first point, so the result begins at the front wherever the
// finger began. A stroke of (1,1), (3,2) at magnification 2 from front (10,5) becomes (10,5),
// (14,7). The count is capped by the vector's size, and an empty stroke gives an empty path.
std::vector<Vector2> StrokePreview::Lay(const std::vector<Engine::Vector3>& stroke, int count, float magnification,
                                        Vector2 front) {
    std::vector<Vector2> out;
    const int n = std::min(count, static_cast<int>(stroke.size()));
    if (n < 1) return out;
    out.reserve(static_cast<size_t>(n));
    const Vector2 first(stroke[0]);
    for (int i = 0; i < n; ++i) out.push_back(front + (Vector2(stroke[static_cast<size_t>(i)]) - first) * magnification);
    return out;
}

// Finds the closest place on the path to the point and returns the length up to it over the whole
// length. For (0,0), (4,0), (4,4) and the point (4,1), that is 5 / 8 = 0.625. A path with no
// length counts as fully travelled.
float StrokePreview::Travelled(const std::vector<Vector2>& path, Vector2 point) {
    if (path.size() < 2) return 1;
    float total = 0, best = 1e30f, at = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vector2 a = path[i - 1], b = path[i];
        const float seg = glm::length(b - a);
        // The projection is clamped to the segment's ends; a segment of almost no length uses its
        // start, which avoids dividing by nearly zero.
        const float s = seg > 1e-6f ? std::clamp(glm::dot(point - a, b - a) / (seg * seg), 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + (b - a) * s - point);
        // The strict comparison keeps the earlier place when two are equally near, as where a
        // stroke crosses itself.
        if (d < best) best = d, at = total + seg * s;
        total += seg;
    }
    return total > 0 ? at / total : 1;
}

void StrokePreview::Follow() {
    if (!manager) manager = Engine::World::Get().FindFirstActive<GameManager>();
    const GameManager* gm = manager.get();
    const Car* car = gm ? gm->CurrentCar() : nullptr;
    const auto* stroke = gm ? gm->Stroke().Points() : nullptr;
    const auto* front = car ? car->Front() : nullptr;
    if (!gm || !car || !front || !stroke || gm->State() != GameState::InGame) {
        path.clear(), strength = 0, following = false;
        return;
    }
    if (gm->Stroke().IsOpen()) {
        // Where the car would go if the finger lifted now: from the front as it is (it keeps creeping).
        path = Lay(stroke->GetPositions(0), stroke->GetPositionCount(0), car->drawMagnification, front->position());
        strength = 1;
        following = true;
        return;
    }
    // Only a path laid during an open stroke is followed, because the flag is set nowhere else; a
    // stretch without one falls through and shows nothing.
    if (following && car->state == CarState::Lengthen && path.size() >= 2) {
        // The path stays where it was laid; what the front has travelled of it is gone, the rest fades.
        const float done = Travelled(path, front->position());
        strength = std::clamp(1.0f - done, 0.0f, 1.0f);
        return;
    }
    path.clear(), strength = 0, following = false;
}

void StrokePreview::Build(Art::VectorShape& shape) {
    if (path.size() < 2 || strength <= 0) return;
    // Only what lies ahead of the car's front is drawn while it stretches.
    std::vector<Vector2> ahead;
    const GameManager* gm = manager.get();
    const Car* car = gm ? gm->CurrentCar() : nullptr;
    // Index of the path point nearest the front; it stays 0 while the stroke is open, so the whole
    // path is drawn.
    size_t from = 0;
    if (!gm->Stroke().IsOpen() && car && car->Front()) {
        const Vector2 f = car->Front()->position();
        float best = 1e30f;
        for (size_t i = 0; i < path.size(); ++i)
            if (const float d = glm::length(path[i] - f); d < best) best = d, from = i;
    }
    // The path is in world units but the shape is built in this object's own space, so each point
    // goes through the inverse transform.
    const Engine::Matrix4 inverse = glm::inverse(transform().localToWorldMatrix());
    auto local = [&](Vector2 p) { return Vector2(inverse * Engine::Vector4(p.x, p.y, 0, 1)); };
    Color line = lineColor;
    line.a *= strength;
    Color dark(0.05f, 0.07f, 0.15f, 0.45f * strength);
    // Dashes along the path, walked by length, over a darker shadow so it reads on any ground.
    float walked = 0;
    std::vector<Vector2> dash;
    auto flush = [&] {
        if (dash.size() >= 2) {
            shape.Band(dash, width * 1.6f, dark, dark);
            shape.Band(dash, width, line, line);
        }
        dash.clear();
    };
    for (size_t i = from + 1; i < path.size(); ++i) {
        const Vector2 a = path[i - 1], b = path[i];
        const float seg = glm::length(b - a);
        // The choice is made once per segment, from the length walked at its start, so dashes
        // begin and end on path points. At a dash length of 0.45, a walk of 0.5 falls in a gap and
        // 0.95 in the next dash.
        const bool on = static_cast<int>(walked / dashLength) % 2 == 0;
        if (on) {
            // Only a new dash needs the segment's start; later segments continue from the last
            // point added.
            if (dash.empty()) dash.push_back(local(a));
            dash.push_back(local(b));
        } else {
            flush();
        }
        walked += seg;
    }
    // The path may end in the middle of a dash, which no gap has flushed yet.
    flush();
    // Where the car's front lands.
    Color tip = tipColor;
    tip.a *= strength;
    const Vector2 end = local(path.back());
    shape.Ellipse(end, {width * 1.5f, width * 1.5f}, 16, tip, Art::Shade(tip, -0.25f));
}

}  // namespace Project::Game

using Project::Game::StrokePreview;
REGISTER_COMPONENT(StrokePreview, "StrokePreview") {
    t.Inherit<Engine::Renderer>();
    t.Field("width", &StrokePreview::width);
    t.Field("lineColor", &StrokePreview::lineColor);
    t.Field("tipColor", &StrokePreview::tipColor);
    t.Field("dashLength", &StrokePreview::dashLength);
}
