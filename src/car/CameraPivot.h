// CameraPivot: the pivot that carries the main camera and follows the car (the game manager moves it
// to the car's front after every frame). It keeps the camera's vertical field of view at `size`,
// widened once at creation on screens taller than the layout's proportions.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Project::Game {

class CameraPivot : public Engine::Component {
public:
    // --- configured ---
    float size = 60.0f;  // vertical field of view at the reference proportions, degrees
    Engine::Ref<Engine::Camera> mainCamera;

    // Factor on `size`, taken from the screen once when created.
    float sizeMagnification = 1.0f;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Project::Game
