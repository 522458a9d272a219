// BoxCollider3D: a box volume for the 3D screen-ray cast (the drawing area the player draws in). It
// takes no part in the 2D simulation; Physics3D ray casts find it by its object's layer. Centre and
// size are in the object's space (world units before its scale); the box turns with the object.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class BoxCollider3D : public Component {
public:
    // --- configured ---
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
