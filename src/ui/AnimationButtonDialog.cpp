/*
 * Wires a dialog's outside area and its buttons to the caller's actions, matching buttons and
 * actions by index.
 */
#include "ui/AnimationButtonDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Button.h"

#include <stdexcept>

namespace MyLib {

void AnimationButtonDialog::Init(Engine::EventSystem* eventSystem, Action onClickOutsideClose,
                                 const std::vector<Action>& onClickButtons) {
    // Checked before anything is wired, so a failed call changes nothing. Surplus actions are
    // allowed and ignored.
    if (onClickButtons.size() < _buttons.size())
        throw std::invalid_argument(gameObject()->Path() + ": " + std::to_string(_buttons.size()) + " buttons but " +
                                    std::to_string(onClickButtons.size()) + " click actions");
    AnimationDialog::Init(eventSystem);
    if (_outsideCloseButton && onClickOutsideClose) _outsideCloseButton->onClick.AddListener(std::move(onClickOutsideClose));
    // An empty slot is skipped but still uses up its index: with slot 1 empty, button 2 still gets
    // action 2.
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (_buttons[i]) _buttons[i]->Init(onClickButtons[i], false);
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::AnimationButtonDialog, "AnimationButtonDialog") {
    t.Inherit<MyLib::AnimationDialog>();
    t.Field("_outsideCloseButton", &MyLib::AnimationButtonDialog::_outsideCloseButton);
    t.Field("_buttons", &MyLib::AnimationButtonDialog::_buttons);
}
