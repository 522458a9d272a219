/*
 * Separates release from click: an accepted release only fades to the Normal state, while a click
 * on an enabled button switches to the Up state without a fade and then runs the click action.
 */
#include "ui/ScrollViewAnimationButton.h"

#include "engine/core/Registry.h"

namespace MyLib {

void ScrollViewAnimationButton::OnPointerUpCore(Engine::PointerEventData& e) {
    if (!AcceptRelease(e)) return;
    PlayAnimePointerUp();
}

void ScrollViewAnimationButton::PlayAnimePointerUp() { CrossFade("Normal", 0.1f); }

void ScrollViewAnimationButton::OnPointerClick(Engine::PointerEventData&) {
    if (!IsEnabled()) return;
    CrossFade("Up", 0.0f);
    OnClick();
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::ScrollViewAnimationButton, "ScrollViewAnimationButton") {
    t.Inherit<MyLib::AnimationButton>();
}
