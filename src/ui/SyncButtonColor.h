// SyncButtonColor: makes every graphic below a colour-tinted button follow the button's disabled
// tint, not only its own picture: when the button stops being interactable each child graphic
// fades to its colour times the disabled colour, and back to its own colour when it is again.
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Selectable.h"

#include <map>
#include <vector>

namespace MyLib {

class SyncButtonColor : public Engine::Component {
public:
    Engine::Ref<Engine::Selectable> selectable;
    float fadeDuration = 0.1f;  // seconds of game time, copied from the control's colour fade
    std::vector<std::pair<Engine::Ref<Engine::Graphic>, Engine::Color>> graphicDefaultColorMap;
    std::vector<TimerHandle> timerList;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    void ImmediateChangeDisabledColor();
    void ChangeInteractable(bool interactable);
    void ChangeDefaultColor();
    void ChangeDisabledColor();

    // Every graphic on every descendant, depth first in child order (not the object's own).
    static std::vector<Engine::Graphic*> GraphicsBelow(Engine::GameObject* go);

private:
    bool IsColorTint() const;
    void Fade(Engine::Graphic* g, Engine::Color to);

    bool watching = false;
    bool lastInteractable = true;
};

}  // namespace MyLib
