/*
 * Raises onClick when a click arrives while IsInteractable() holds, and otherwise ignores the
 * click.
 */
#include "engine/gui/Button.h"

namespace Engine {

REGISTER_COMPONENT(Button, "Button") {
    t.Inherit<Selectable>();
    t.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace Engine
