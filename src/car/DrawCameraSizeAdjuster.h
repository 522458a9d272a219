// DrawCameraSizeAdjuster: widens the drawing camera's orthographic view once at creation on screens
// taller than the layout's proportions; elsewhere the camera keeps the size set in the scene.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Project::Game {

class DrawCameraSizeAdjuster : public Engine::Component {
public:
    // --- configured ---
    float size = 60.0f;  // orthographic half-height at the reference proportions, world units
    Engine::Ref<Engine::Camera> camera;

    float sizeMagnification = 1.0f;

    void Awake() override;
};

}  // namespace Project::Game
