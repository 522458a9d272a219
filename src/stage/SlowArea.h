// SlowArea: a trigger area in which game time slows (or, on the tutorial stage, stops) so that the
// player can draw the next stroke. Open, Closed (it no longer slows time but stays in place) or
// Disabled (closed and its scene object inactive, so it is gone for the physics too). The slow-area
// manager decides the transitions; the stage reopens every area when the car respawns.
//
// Each area also carries the stroke that gets the car past the obstacle after it (`solutionStroke`),
// for the autoplay bot and the stage tests: points in world units of the drawing plane, relative to
// where the stroke begins (only the shape matters: the car moves its front body along the stroke's
// shape, measured from the stroke's first point).
#pragma once
#include "engine/core/Math.h"
#include "stage/EventPoint.h"

#include <vector>

namespace Project::Game {

class SlowArea : public EventPoint {
public:
    SlowArea() { _eventType = StageEventType::SlowArea; }

    bool IsClosed() const { return isClosed; }
    void SetClosed(bool value) { isClosed = value; }
    // True while the area's own scene object is active (it has not been disabled).
    bool CanReset() const;

    void Init() override { Reset(); }
    // Open again and active.
    void Reset();
    void Close() { isClosed = true; }
    // Closed and deactivated.
    void Disable();

    // Configured: the solution stroke (world units of the drawing plane, relative to its first point).
    std::vector<Engine::Vector2> solutionStroke;

private:
    bool isClosed = false;
};

}  // namespace Project::Game
