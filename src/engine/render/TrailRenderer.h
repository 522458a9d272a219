// TrailRenderer: a trail behind its moving object. Each frame (after all per-frame work) it records
// the object's world position when it has moved `minVertexDistance` from the last point, drops
// points older than `time` seconds of game time (or of real time with unscaledTime), and draws a stroke through them from the oldest
// (endWidth, endColor) to the head (startWidth, startColor). Clear() forgets every point.
#pragma once
#include "engine/render/Renderer.h"

#include <deque>

namespace Engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;                 // seconds a point lives
    float startWidth = 0.2f, endWidth = 0.0f;  // world units
    Color startColor = Color::White(), endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;   // world units
    bool emitting = true;
    bool unscaledTime = false;  // age points on real time (trails that must move while time is frozen)

    void Clear() { points.clear(); }
    int positionCount() const { return static_cast<int>(points.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(DrawList& list) override;

private:
    struct Point {
        Vector3 position;
        double born;  // seconds on the trail's clock
    };
    double Now() const;
    std::deque<Point> points;
};

}  // namespace Engine
