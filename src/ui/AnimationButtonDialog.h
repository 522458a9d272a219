// AnimationButtonDialog: an animated dialog with a full-screen area outside it that closes it and a
// row of animated buttons, each given its own click action.
#pragma once
#include "ui/AnimationButton.h"
#include "ui/AnimationDialog.h"

#include <vector>

namespace Engine {
class Button;
}

namespace MyLib {

class AnimationButtonDialog : public AnimationDialog {
public:
    // --- configured ---
    Engine::Ref<Engine::Button> _outsideCloseButton;
    std::vector<Engine::Ref<AnimationButton>> _buttons;

    using AnimationDialog::Init;
    // onClickButtons needs an action for every configured button; fails loudly otherwise.
    void Init(Engine::EventSystem* eventSystem, Action onClickOutsideClose, const std::vector<Action>& onClickButtons);
};

}  // namespace MyLib
