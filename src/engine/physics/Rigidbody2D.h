// Rigidbody2D: puts its object under 2D physics. A dynamic body is moved by forces, contacts and
// joints; a kinematic one only by its velocity and MovePosition/MoveRotation; a static one not at all.
// The colliders on its object and below it (down to the next body) are its shapes. The body follows
// its transform when code moves the transform, and writes its pose back after every physics step.
// Angles are degrees (counter-clockwise positive) here, radians inside Box2D.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

class b2Body;

namespace Engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Movement constraints, as bits.
enum RigidbodyConstraints2D : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
public:
    // --- configured ---
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    float gravityScale = 1.0f;
    float mass = 1.0f;             // kg; ignored with useAutoMass (then colliders' density × area)
    bool useAutoMass = false;
    // Where the mass sits, in the body's own space (world units, as its shapes are placed); empty: at
    // the middle of its shapes. A ballast low in a vehicle keeps it on its wheels. A centre outside the
    // bounds of the body's solid shapes is a content mistake: it is reported and the shapes' middle used.
    std::optional<Vector2> centerOfMass;
    float linearDrag = 0.0f;       // 1/s
    float angularDrag = 0.05f;     // 1/s
    int constraints = RigidbodyConstraintsNone;  // RigidbodyConstraints2D bits
    bool continuousCollision = false;  // swept collision against fast-moving thin obstacles
    bool startAwake = true;

    ~Rigidbody2D() override;

    // --- state (world units, degrees, seconds) ---
    RigidbodyType2D GetBodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    bool GetSimulated() const { return simulated; }
    void SetSimulated(bool value);
    float GetGravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);
    int GetConstraints() const { return constraints; }
    void SetConstraints(int bits);
    float GetMass() const;
    void SetMass(float kilograms);
    // The centre of mass in the body's own space, as the simulation uses it.
    Vector2 GetCenterOfMass() const;
    void SetCenterOfMass(std::optional<Vector2> local);
    Vector2 worldCenterOfMass() const;

    Vector2 velocity() const;                  // world units per second
    void setVelocity(Vector2 v);
    float angularVelocity() const;             // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    Vector2 position() const;                  // world units
    void setPosition(Vector2 p);               // teleports at once
    float rotation() const;                    // degrees
    void setRotation(float degrees);           // teleports at once

    // Moves the body to `p` during the next physics step: a kinematic body lands on it exactly at the
    // end of that step (carrying what rests on it); a dynamic one is given the velocity that covers the
    // distance in the step, and keeps its own velocity afterwards.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);
    // Force in newtons for the next physics step (Impulse: N·s, at once).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float newtonMetres, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    // Points between world and body space.
    Vector2 GetPoint(Vector2 worldPoint) const;
    Vector2 GetRelativePoint(Vector2 localPoint) const;

    // True once the physics produced a pose or velocity it cannot work with (not finite, beyond the
    // world's range, faster than kMaxSpeed) and the body was put back where it last was, at rest; false
    // again once code places the body (setPosition, or by moving its transform).
    bool WasHeldInRange() const { return heldInRange; }
    static constexpr float kMaxSpeed = 1e5f;  // world units (or radians) per second

    const std::vector<Collider2D*>& attachedColliders() const { return colliders; }
    b2Body* box2dBody() const { return body; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    void CreateBody(PhysicsWorld2D& world);
    void DestroyBody();
    // `report`: a configured centre of mass outside the shapes is logged (once the body has all its shapes).
    void ApplyMass(bool report = false);
    void ApplyConstraints();
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    // Around one physics step (called by the world).
    void PreStep(float step);
    void PostStep();
    void WriteBack();
    // Around Box2D's step: a body whose state Box2D cannot work with goes back to its last good pose.
    void HoldInRange();
    void Forget();  // the world is gone: drop Box2D pointers

    b2Body* body = nullptr;
    bool wanted = false;    // enabled and live: colliders below belong to this body
    bool wasAwake = false;  // awake after the last step (its final pose still has to be written)
    std::vector<Collider2D*> colliders;
    int depth = 0;  // in the hierarchy, so that parents write their pose before their children
    int32_t worldSlot = -1;  // place in the world's list of bodies
    // Pose last written to or read from the transform (to see when code moved the transform).
    Vector2 syncedPosition{0, 0};
    float syncedAngle = 0;  // radians
    float syncedZ = 0;
    Vector3 writtenPosition{0, 0, 0};      // local values the last write-back left on a root transform
    Quaternion writtenRotation{0, 0, 0, 0};
    // Pending moves for the next step.
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector2 movePosition{0, 0};
    float moveAngle = 0;  // radians
    Vector2 velocityBeforeMove{0, 0};
    float angularVelocityBeforeMove = 0;
    // The last pose that passed HoldInRange.
    Vector2 goodPosition{0, 0};
    float goodAngle = 0;
    bool heldInRange = false;
    // Frozen coordinates held through a step.
    Vector2 frozenPosition{0, 0};
};

}  // namespace Engine
