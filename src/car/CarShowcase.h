// CarShowcase: drives a car without the game around it, for looking at cars: it starts the car when
// the scene begins, hands it the configured strokes at the configured times (built through a stroke
// store exactly as finger input builds them), and keeps the camera pivot on the car's front. Used by
// the car test scene; the game itself never places one.
#pragma once
#include "car/Car.h"
#include "car/CameraPivot.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Project::Game {

class CarShowcase : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Car> car;
    Engine::Ref<CameraPivot> cameraPivot;
    std::vector<float> strokeTimes;                      // seconds of game time after the start
    std::vector<std::vector<Engine::Vector2>> strokes;   // finger paths, world units, any spacing
    bool waitForGround = true;                           // hand a stroke only while the car can take one

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void HandStroke(const std::vector<Engine::Vector2>& path);
    float elapsed = 0.0f;
    size_t next = 0;
};

}  // namespace Project::Game
