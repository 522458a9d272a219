// PhysicsWorld2D: the Box2D world as a platform module of the frame loop. It creates itself on first
// use (the first body, collider or joint that needs it), keeps the list of bodies, colliders and joints
// in it, and runs one physics step (see FixedStep for the phases). When the module is removed, every
// component drops its Box2D objects and builds them again in the next world it meets.
#pragma once
#include "engine/app/Runtime.h"
#include "engine/physics/ContactDispatch2D.h"

#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace Engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld2D final : public EngineModule {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    // The world of the running engine; added to the Runtime when absent.
    static PhysicsWorld2D& Get();
    // The world if there is one (teardown paths must not create one).
    static PhysicsWorld2D* Find();

    void FixedStep(float stepSeconds) override;

    b2World& world() { return *b2; }
    // A static body at the origin: the "world" end of joints without a connected body.
    b2Body& groundBody() { return *ground; }
    ContactDispatch2D& contacts() { return dispatch; }
    // Physics steps taken by this world.
    int64_t stepCount() const { return steps; }
    // True while the world runs Box2D's step (changes to it must wait).
    bool isStepping() const { return stepping; }

    // Applies the collision matrix to every collider again (after a change of the matrix).
    void RefilterAll();

    // --- bookkeeping, used by the components ---
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);

private:
    class DestructionListener;
    class LayerFilter;
    std::unique_ptr<b2World> b2;
    std::unique_ptr<DestructionListener> destruction;
    std::unique_ptr<LayerFilter> filter;
    b2Body* ground = nullptr;
    ContactDispatch2D dispatch;
    std::vector<Rigidbody2D*> bodies;     // sorted by hierarchy depth before write-back
    bool bodiesSorted = true;
    std::vector<Collider2D*> colliders;
    std::vector<Joint2D*> joints;
    std::vector<Joint2D*> waitingJoints;  // enabled, but a body was missing when they were enabled
    int64_t steps = 0;
    bool stepping = false;
};

}  // namespace Engine
