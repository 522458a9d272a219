/*
 * Watches a colour-tinted control's interactable flag and recolours the graphics below it to
 * match. Awake records each graphic's colour and starts the watch, and LateUpdate compares the
 * flag with the last one seen. A change stops the running fades and starts a new one per graphic,
 * towards the disabled tint or back to the recorded colour. The recorded colours are the reference
 * for the way back, so they must be taken before any tint is applied.
 */
#include "ui/SyncButtonColor.h"

#include "common/BehaviourTimers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace MyLib {

namespace {

void Collect(Engine::GameObject* go, std::vector<Engine::Graphic*>& out) {
    for (const auto& child : go->transform().ownedChildren()) {
        for (auto* g : child->GetComponents<Engine::Graphic>()) out.push_back(g);
        Collect(child.get(), out);
    }
}

Engine::Color Multiply(const Engine::Color& a, const Engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

std::vector<Engine::Graphic*> SyncButtonColor::GraphicsBelow(Engine::GameObject* go) {
    std::vector<Engine::Graphic*> out;
    Collect(go, out);
    return out;
}

bool SyncButtonColor::IsColorTint() const {
    return selectable && selectable->transition == Engine::SelectionTransition::ColorTint;
}

void SyncButtonColor::Awake() {
    selectable = gameObject()->GetComponent<Engine::Selectable>();
    if (!IsColorTint()) return;
    fadeDuration = selectable->colors.fadeDuration;
    // Taken once: graphics added below the button later are not followed. The references are
    // tested before each use because a graphic may be gone by then.
    for (auto* g : GraphicsBelow(gameObject())) graphicDefaultColorMap.emplace_back(g, g->color);
    // The state present when watching begins is not a change.
    lastInteractable = selectable->interactable;
    watching = true;
}

void SyncButtonColor::OnEnable() {
    if (IsColorTint() && !selectable->interactable) ImmediateChangeDisabledColor();
}

void SyncButtonColor::LateUpdate() {
    // The flag is polled, so a change that is undone before the next LateUpdate starts no fade.
    if (!watching || !selectable) return;
    const bool now = selectable->interactable;
    if (now == lastInteractable) return;
    lastInteractable = now;
    ChangeInteractable(now);
}

// Works from the recorded colours, so repeating it does not darken further: 0.8 with a disabled
// 0.5 gives 0.4 each time.
void SyncButtonColor::ImmediateChangeDisabledColor() {
    if (!selectable) return;
    for (auto& [g, recorded] : graphicDefaultColorMap)
        if (g) g->color = Multiply(recorded, selectable->colors.disabledColor);
}

void SyncButtonColor::ChangeInteractable(bool interactable) {
    // An old fade left running would write to the same graphics as the new one.
    for (const auto& h : timerList) BehaviourTimers::SafeStopRoutine(this, h);
    timerList.clear();
    if (interactable)
        ChangeDefaultColor();
    else
        ChangeDisabledColor();
}

// The start colour is read at the call, so a fade that replaces an unfinished one continues from
// the colour on screen. The callback tests its reference because the graphic can disappear during
// the fade.
void SyncButtonColor::Fade(Engine::Graphic* g, Engine::Color to) {
    const Engine::Color from = g->color;
    Engine::Ref<Engine::Graphic> ref = g;
    timerList.push_back(BehaviourTimers::CallLerpSmooth(this, fadeDuration, [ref, from, to](float p) {
        if (ref) ref->color = Engine::Lerp(from, to, Engine::Mathf::Clamp01(p));
    }));
}

// The target is the recorded colour, however far an earlier fade had got.
void SyncButtonColor::ChangeDefaultColor() {
    for (auto& [g, recorded] : graphicDefaultColorMap)
        if (g) Fade(g.get(), recorded);
}

void SyncButtonColor::ChangeDisabledColor() {
    if (!selectable) return;
    // From the current colour, not the recorded one.
    for (auto& [g, recorded] : graphicDefaultColorMap)
        if (g) Fade(g.get(), Multiply(selectable->colors.disabledColor, g->color));
}

}  // namespace MyLib

// Registers no fields: Awake looks up the control and copies what is needed from it.
REGISTER_COMPONENT(MyLib::SyncButtonColor, "SyncButtonColor") {}
