// DrawCameraSizeAdjuster: widens the drawing camera's orthographic view once at creation on screens
// taller than the layout's proportions (elsewhere the camera keeps the size set in the scene), and
// after every frame's work moves the camera up or down so that the drawing panel's lower edge sits at
// the bottom of the screen's safe area, inside the camera's viewport, on every screen shape.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Project::Game {

class DrawCameraSizeAdjuster : public Engine::Component {
public:
    // --- configured ---
    float size = 60.0f;  // orthographic half-height at the reference proportions, world units
    Engine::Ref<Engine::Camera> camera;
    // The drawing panel; its touch box (BoxCollider3D) gives the panel's height. Empty: not placed.
    Engine::Ref<Engine::GameObject> drawArea;
    float bottomMargin = 0.4f;  // world units between the panel's lower edge and the safe bottom

    float sizeMagnification = 1.0f;

    // The camera height (world y) that puts a panel whose lower edge is at `panelBottom` (world y)
    // `margin` above the safe bottom, for an orthographic half-height `halfHeight`, a viewport from
    // `viewportY` of height `viewportHeight` (screen fractions) and a safe bottom at `safeBottom`
    // (screen fraction).
    static float CameraYFor(float panelBottom, float margin, float halfHeight, float viewportY, float viewportHeight,
                            float safeBottom);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Project::Game
