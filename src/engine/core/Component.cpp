/*
 * Forwards a component's accessors to its owning object and passes changes of the enabled flag on
 * to the World.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace Engine {

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name; }

void Component::setEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    ShapeChanged();
    // With no owner, an inactive object or destruction under way, only the flag changes and the
    // World is not told.
    if (!owner || !owner->activeInHierarchy() || IsDestroying()) return;
    if (value) World::Get().EnableComponent(this);
    else World::Get().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner && owner->activeInHierarchy(); }

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

}  // namespace Engine
