// DrawTutorial: the hand that draws a stroke on the tutorial stage to invite the player's first one.
// It plays its hand animation while its object is active; its trails show the path the hand draws.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

#include <vector>

namespace Project::Game {

class DrawTutorial : public Engine::Component {
public:
    bool IsOpen() const { return gameObject()->activeInHierarchy(); }
    // Hides it (the slow area of the tutorial stage opens it when the car arrives).
    void Init();
    void Open();
    void Close();
    void ClearTrails();

    void OnEnable() override;

    Engine::Ref<Engine::Animator> _animationMachine;
    std::vector<Engine::Ref<Engine::TrailRenderer>> _trails;
};

}  // namespace Project::Game
