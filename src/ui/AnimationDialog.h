// AnimationDialog: the base of every modal screen. It shows and hides its scene object through its
// animation state machine (bool "IsOpen" drives it; state "Wait" is fully open, "None" fully closed,
// both on layer 0), blocks all UI input and the back key while it opens or closes, registers its own
// close with the back-key manager while open, and reports the end of opening and closing. Without a
// state machine it opens and closes at once.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {
class Animator;
class EventSystem;
}  // namespace Engine

namespace MyLib {

class AnimationDialog : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::Animator> _dialogAnimationMachine;  // optional

    // Hash of the state machine's "IsOpen" parameter, shared by every dialog.
    static int IsOpen();

    virtual void Init(Engine::EventSystem* eventSystem);
    virtual void Open();
    virtual void Close(bool isPressedBackKey = false);

    void SetEnableInput();
    void SetDisableInput();

    void OpenNoAnimation();
    void OnCompleteOpenNoAnimation();
    void CloseNoAnimation(bool isPressedBackKey);
    void OnCompleteCloseNoAnimation();

    const Action& OnCompleteOpen() const { return onCompleteOpen; }
    void SetOnCompleteOpen(Action a) { onCompleteOpen = std::move(a); }
    const Action& OnCompleteClose() const { return onCompleteClose; }
    void SetOnCompleteClose(Action a) { onCompleteClose = std::move(a); }

    Engine::EventSystem* EventSystem() const;
    // True from the start of opening until closing starts.
    bool IsOpened() const { return isOpen; }
    // True while an open or close animation is being watched for its end.
    bool IsAnimating() const { return watch != Watch::None; }

    void Update() override;

private:
    enum class Watch { None, ForWait, ForNone };
    void StartWatch(Watch w);
    void RemoveBackAction(bool isPressedBackKey);

    Engine::Ref<Engine::EventSystem> _eventSystem;
    Action onCompleteOpen;
    Action onCompleteClose;
    Watch watch = Watch::None;
    bool isOpen = false;
    int64_t watchFromFrame = 0;  // the watch looks from this frame on
};

}  // namespace MyLib
