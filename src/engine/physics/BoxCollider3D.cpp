/*
 * Exposes the box's fields to the component registry and keeps it listed with Physics3D just while
 * it is enabled.
 */
#include "engine/physics/BoxCollider3D.h"

#include "engine/core/Registry.h"
#include "engine/physics/Physics3D.h"

namespace Engine {

REGISTER_COMPONENT(BoxCollider3D, "BoxCollider3D") {
    t.Field("center", &BoxCollider3D::center);
    t.Field("size", &BoxCollider3D::size);
    t.Field("isTrigger", &BoxCollider3D::isTrigger);
}

void BoxCollider3D::OnEnable() { Physics3D::Add(this); }
void BoxCollider3D::OnDisable() { Physics3D::Remove(this); }

}  // namespace Engine
