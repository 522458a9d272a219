// StrokePreview: shows in the world where the stroke being drawn will put the car. While the finger
// draws, the stroke is laid from the car's front at the scale the car stretches by, so the player sees
// it against the wall, gap or saw ahead; when the finger lifts it stays where the car will go and fades
// as the car's front stretches along it, the part already travelled gone. Drawn as vectors in the
// world (an object at the origin of the game scene); it changes nothing in play.
#pragma once
#include "art/ArtRenderer.h"
#include "engine/core/Object.h"

#include <vector>

namespace Project::Game {

class GameManager;

class StrokePreview : public Art::ArtRenderer {
public:
    // --- configured ---
    float width = 0.26f;                                     // world units
    Engine::Color lineColor = Engine::Color(1, 1, 1, 0.75f);  // at full strength
    Engine::Color tipColor = Engine::Color::Hex(0xffd23f);    // the landing point
    float dashLength = 0.45f;                                // world units of each dash (and gap)

    // The preview's points in the world: `stroke` (as drawn) laid from `front` at `magnification`.
    static std::vector<Engine::Vector2> Lay(const std::vector<Engine::Vector3>& stroke, int count, float magnification,
                                            Engine::Vector2 front);
    // How much of `path` lies behind `point` (0..1, by length): the share the car has travelled.
    static float Travelled(const std::vector<Engine::Vector2>& path, Engine::Vector2 point);

    // What the last draw showed (tests): the points and the strength (0: hidden).
    const std::vector<Engine::Vector2>& Shown() const { return path; }
    float Strength() const { return strength; }

    void LateUpdate() override { Follow(); }

protected:
    void Build(Art::VectorShape& shape) override;
    bool Animated() const override { return true; }

private:
    void Follow();

    Engine::Ref<GameManager> manager;
    std::vector<Engine::Vector2> path;  // world points of the stroke shown
    float strength = 0;
    bool following = false;  // the car stretches along the path laid when the finger lifted
};

}  // namespace Project::Game
