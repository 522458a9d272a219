// SlowMotionBar: the slow motion of a slow area read as a countdown from its first frame: a bar along
// the top of the drawing panel, full when time slows and draining as the car creeps through the slow
// area towards its far edge, where time runs again by itself; it turns from teal to red as it runs
// out. Drawn as vectors in the drawing camera's layer (a child of the drawing panel); hidden while no
// slow area slows time or a stroke is drawn.
#pragma once
#include "art/ArtRenderer.h"
#include "engine/core/Object.h"

namespace Project::Game {

class GameManager;
class SlowArea;

class SlowMotionBar : public Art::ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{15.0f, 0.32f};  // the bar, world units of the drawing plane (centred on the object)
    Engine::Color fullColor = Engine::Color::Hex(0x4cc9f0);
    Engine::Color emptyColor = Engine::Color::Hex(0xe63946);

    // The share of the slow motion left when the car's rear is at `rearX`, having entered at `startX`,
    // in an area whose far edge is at `rightX` (1 at the start, 0 at the edge).
    static float Left(float startX, float rearX, float rightX);
    // What the last draw showed (tests): the share left, negative while hidden.
    float Shown() const { return shown; }

    void LateUpdate() override;

protected:
    void Build(Art::VectorShape& shape) override;
    bool Animated() const override { return true; }

private:
    Engine::Ref<GameManager> manager;
    const SlowArea* area = nullptr;  // the slow area the bar counts down
    float startX = 0;
    float shown = -1;
};

}  // namespace Project::Game
