// GameResult: a stage result panel with one button; the button's click finally runs OnClick (the
// game's next-stage action). The panel starts hidden and is shown by Open.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace MyLib {
class AnimationButton;
}

namespace Project::Game {

class GameResult : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<MyLib::AnimationButton> _okButton;

    MyLib::Action OnClick = MyLib::ActionExtensions::EmptyAction;

    MyLib::AnimationButton* OkButton() const;

    virtual void Init(MyLib::Action onClickButton);
    virtual void Open();
    virtual void OnClickOkButton();
};

}  // namespace Project::Game
