// Button: a selectable that raises onClick when clicked (pressed and released over it without a
// drag) while interactable. onClick holds the configured calls and code listeners.
#pragma once
#include "engine/core/Registry.h"
#include "engine/gui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    PersistentEvent onClick;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine
