// Collision2D: what a collision report tells the component that receives it: the other collider, its
// body and object, and where the two touched. Valid only during the report.
#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point{0, 0};   // world units
    Vector2 normal{0, 0};  // unit, pointing from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // the receiver's own collider in this contact
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body (null: a static collider of its own)
    Rigidbody2D* otherRigidbody = nullptr; // the receiver's body
    // The other side's object: its body's object, or its collider's object when it has no body.
    GameObject* gameObject = nullptr;
    Vector2 relativeVelocity{0, 0};        // other minus own velocity at the start, world units per second
    ContactPoint2D contacts[2];
    int contactCount = 0;                  // 0 in an end report
    Transform* transform() const;
};

}  // namespace Engine
