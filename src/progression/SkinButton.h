// SkinButton: the HUD button that opens the skin dialog. It shows its new-skin mark while the player
// owns a skin not yet put to use.
#pragma once
#include "ui/AnimationButton.h"

namespace Project::Game {

class SkinButton : public MyLib::AnimationButton {
public:
    // --- configured ---
    Engine::Ref<Engine::GameObject> _newIcon;

    void Init(MyLib::Action onClick, bool isIgnoreCommonClickAction = false) override;
    void UpdateButton();
};

}  // namespace Project::Game
