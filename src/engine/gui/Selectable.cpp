/*
 * Turns pointer events and the interactable flags into one of four states and shows each change of
 * state on a graphic or an animator. The pointer handlers record whether the pointer is down and
 * inside, then call Refresh, which derives the state afresh and acts only when it differs from the
 * one last shown. Update calls Refresh every frame too, so a change of `interactable` or of a
 * canvas group shows without a pointer event. Start asks for the first state without a fade, and
 * OnDisable forgets what was shown.
 */
#include "engine/gui/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"

ENGINE_ENUM_NAMES(Engine::SelectionTransition, {"None", Engine::SelectionTransition::None},
                  {"ColorTint", Engine::SelectionTransition::ColorTint}, {"Animation", Engine::SelectionTransition::Animation});

namespace Engine {

REGISTER_DATA(ColorBlock, "ColorBlock") {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("highlightedColor", &ColorBlock::highlightedColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

REGISTER_DATA(AnimationTriggers, "AnimationTriggers") {
    t.Field("normalTrigger", &AnimationTriggers::normalTrigger);
    t.Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger);
    t.Field("pressedTrigger", &AnimationTriggers::pressedTrigger);
    t.Field("disabledTrigger", &AnimationTriggers::disabledTrigger);
}

REGISTER_COMPONENT(Selectable, "Selectable") {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("animationTriggers", &Selectable::animationTriggers);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

// The order of the tests is the priority: Disabled beats the pointer flags, and a press counts
// only while the pointer is inside. Pressed and then moved off, the control reads Normal; with the
// pointer back inside before release it reads Pressed again, because leaving does not clear
// `pointerDown`.
SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown = true;
    Refresh(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Not guarded by IsInteractable as the press is: a control disabled while held must still drop
    // the flag, or it could read Pressed once enabled again.
    pointerDown = false;
    Refresh(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    Refresh(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    Refresh(false);
}

void Selectable::Start() { Refresh(true); }
void Selectable::Update() { Refresh(false); }

void Selectable::OnDisable() {
    pointerDown = pointerInside = false;
    // Makes the next Refresh show its state even if that equals the old one.
    applied = false;
}

void Selectable::Refresh(bool instant) {
    const SelectionState s = ComputeState();
    if (applied && s == state) return;
    state = s;
    applied = true;
    if (transition == SelectionTransition::ColorTint) {
        Graphic* g = targetGraphic ? targetGraphic.get() : gameObject()->GetComponent<Graphic>();
        // `state` and `applied` are already set, so a missing graphic is not looked for again
        // until the state changes.
        if (!g) return;
        const Color base = s == SelectionState::Disabled  ? colors.disabledColor
                           : s == SelectionState::Pressed ? colors.pressedColor
                           : s == SelectionState::Highlighted ? colors.highlightedColor
                                                              : colors.normalColor;
        // Alpha is scaled as well: a multiplier of 2 takes the default disabled alpha from 0.5 to
        // 1.
        const float k = colors.colorMultiplier;
        g->CrossFadeTint({base.r * k, base.g * k, base.b * k, base.a * k}, instant ? 0 : colors.fadeDuration);
    } else if (transition == SelectionTransition::Animation) {
        Animator* a = gameObject()->GetComponent<Animator>();
        if (!a) return;
        const std::string& trigger = s == SelectionState::Disabled  ? animationTriggers.disabledTrigger
                                     : s == SelectionState::Pressed ? animationTriggers.pressedTrigger
                                     : s == SelectionState::Highlighted ? animationTriggers.highlightedTrigger
                                                                        : animationTriggers.normalTrigger;
        // Resets all four first, so a trigger left over from an earlier state cannot compete with
        // the new one.
        for (const std::string* t : {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                                     &animationTriggers.pressedTrigger, &animationTriggers.disabledTrigger})
            a->ResetTrigger(*t);
        if (!trigger.empty()) a->SetTrigger(trigger);
    }
}

}  // namespace Engine
