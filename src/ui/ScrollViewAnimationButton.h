// ScrollViewAnimationButton: an animated button inside a scroll view. Lifting the finger only plays
// the release look; the click comes from the dispatcher's click, which never follows a press that
// turned into a scroll drag, so a swipe that starts on the button scrolls and does not click.
#pragma once
#include "ui/AnimationButton.h"

namespace MyLib {

class ScrollViewAnimationButton : public AnimationButton, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void OnPointerUpCore(Engine::PointerEventData& e) override;
    void PlayAnimePointerUp() override;
};

}  // namespace MyLib
