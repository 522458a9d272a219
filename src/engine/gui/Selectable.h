// Selectable: base of the controls the pointer works (the button). It is in one of four states,
// Normal, Highlighted (pointer over it), Pressed (pressed and over it) or Disabled (not
// interactable itself, or under a canvas group that is not), and shows the state by tinting its
// target graphic (fading over `fadeDuration` real seconds) or by setting a trigger of the
// animation state machine on its object.
#pragma once
#include "engine/core/Component.h"
#include "engine/gui/PointerEventData.h"

#include <string>

namespace Engine {

class Graphic;

enum class SelectionTransition { None, ColorTint, Animation };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;
    AnimationTriggers animationTriggers;
    Ref<Graphic> targetGraphic;  // null: the graphic on the same object

    // Interactable itself and under canvas groups that allow it.
    bool IsInteractable() const;
    SelectionState currentState() const { return state; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    void Refresh(bool instant);
    bool pointerDown = false;
    bool pointerInside = false;

private:
    SelectionState ComputeState() const;
    SelectionState state = SelectionState::Normal;
    bool applied = false;
};

}  // namespace Engine
