// InkGauge: the ink left for the stroke being drawn, shown beside the finger on the drawing panel: a
// small upright bar that empties as the stroke grows towards the game manager's `maxDrawLength` and
// turns from green through amber to red, where the stroke will be cut. Drawn as vectors in the drawing
// camera's layer; hidden while no stroke is drawn.
#pragma once
#include "art/ArtRenderer.h"
#include "engine/core/Object.h"

namespace Project::Game {

class GameManager;

class InkGauge : public Art::ArtRenderer {
public:
    // --- configured ---
    Engine::Vector2 size{0.34f, 2.2f};      // the bar, world units of the drawing plane
    Engine::Vector2 offset{-0.9f, 0.7f};    // from the finger to the bar's centre, world units
    Engine::Color fullColor = Engine::Color::Hex(0x52b788);
    Engine::Color lowColor = Engine::Color::Hex(0xf4a261);
    Engine::Color emptyColor = Engine::Color::Hex(0xe63946);

    // The share of ink left for a stroke of `length` when strokes are cut at `maxLength` (0..1).
    static float InkLeft(float length, float maxLength);
    // The bar's fill colour at `left` (0..1).
    Engine::Color FillColor(float left) const;
    // The share shown by the last draw (negative while hidden).
    float Shown() const { return shown; }

protected:
    void Build(Art::VectorShape& shape) override;
    bool Animated() const override { return true; }

private:
    Engine::Ref<GameManager> manager;
    float shown = -1;
};

}  // namespace Project::Game
