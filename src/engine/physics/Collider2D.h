// Collider2D: base of the 2D shapes (box, circle, polygon, edge). A collider belongs to the nearest
// enabled Rigidbody2D on its object or above it; without one it gets a static body of its own that
// follows its transform. A trigger collider reports overlaps instead of colliding. Its object's layer
// filters what it touches (the collision matrix of Physics2D). Sizes are world units before the
// object's scale; the offset is in the object's space.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace Engine {

class PhysicsWorld2D;

// Where a collider's shapes go in its body's space: p_body = R(angle)·(scale ⊙ p_object) + origin.
struct ShapeFrame {
    Vector2 origin{0, 0};
    float angle = 0;  // radians
    Vector2 scale{1, 1};
    Vector2 Map(Vector2 pObject) const;
};

class Collider2D : public Component {
public:
    // --- configured ---
    bool isTrigger = false;
    Vector2 offset{0, 0};
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;  // kg per square world unit (mass spread; Rigidbody2D.mass rules unless useAutoMass)

    ~Collider2D() override;

    // The body this collider moves with (null while it has a static body of its own or none).
    Rigidbody2D* attachedRigidbody() const { return rigidbody.get(); }
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    void SetOffset(Vector2 o);
    void SetFriction(float f);
    void SetBounciness(float b);
    // True when the point (world units) lies inside one of this collider's shapes.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Rebuilds the shapes after a change of size or of the object's place under its body.
    void Rebuild();

    const std::vector<b2Fixture*>& fixtures() const { return fixtureList; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Adds this collider's fixtures to `body` (fixture defaults in `def`, shapes placed by `frame`)
    // through AddFixture. Logs an error naming the object (ShapeError) when the shape is unusable.
    virtual void CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) = 0;
    void AddFixture(b2Body& body, b2FixtureDef& def);
    void ShapeError(const std::string& what) const;

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    friend class ContactDispatch2D;
    // Puts the shapes on the right body (the nearest live body above, or a static body of its own).
    void Attach();
    // Takes the shapes out of the world; contacts still open end with their leave/end reports
    // (silently when `report` is false: the collider itself is being torn down).
    void Detach(bool report);
    // Disabled, destroyed, or its object (or an ancestor) is going inactive.
    bool GoingAway() const;
    void RefreshFilter();
    void SyncOwnBody();
    void Forget();
    Rigidbody2D* FindBody() const;

    // Fixture user data: which collider a fixture belongs to, whether it still does, and which
    // attachment it came from (a report recorded before a re-attachment is stale).
    struct Tag {
        Collider2D* collider = nullptr;
        bool alive = false;
        uint32_t serial = 0;
        int layer = 0;  // of the collider's object, for the collision matrix
    };
    std::vector<b2Fixture*> fixtureList;
    Tag tag;
    Ref<Rigidbody2D> rigidbody;
    b2Body* ownBody = nullptr;  // static body of a collider without a Rigidbody2D
    int filterLayer = -1;
    bool attached = false;
    int32_t worldSlot = -1;  // place in the world's list of colliders
    Vector2 ownSyncedPosition{0, 0};
    float ownSyncedAngle = 0;
};

}  // namespace Engine
