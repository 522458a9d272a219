// PhysicsWorld2D: the Box2D world as a platform module of the frame loop. It creates itself on first
// use (the first body, collider or joint that needs it), keeps the list of bodies, colliders and joints
// in it, and runs one physics step (see FixedStep for the phases). When the module is removed, every
// component drops its Box2D objects and builds them again in the next world it meets.
//
// When whole scenes go at once (a single load, the world reset) and everything in the physics goes
// with them, the components still hear their hooks and reports as ever, but their Box2D objects are
// not taken out one by one: the Box2D world is dropped whole at the end and a fresh one takes its
// place (Box2D takes out a body in time that grows with the bodies added since the last step: the
// bodies of a large stage loaded and left before its first step took seconds).
#pragma once
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/ContactDispatch2D.h"

#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2Joint;
class b2World;
struct b2Vec2;

namespace Engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld2D final : public EngineModule, public SceneTeardownListener {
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

    void ScenesGoing(const std::vector<const Scene*>& going) override;
    void ScenesGone() override;
    // True while whole scenes go that hold everything in the physics: Box2D objects taken out of
    // the world are handed to Drop instead of being destroyed.
    bool isDropping() const { return dropping; }
    // Takes these out of the world's reports and queries (no user data) and keeps them to go with
    // the Box2D world (or one by one, should the world keep something: see ScenesGone).
    void Drop(b2Body* body);
    void Drop(b2Fixture* fixture);
    void Drop(b2Joint* joint);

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
    void MakeWorld(const b2Vec2& gravity);
    // Closes the gaps left in the lists by removals (the order of the rest is kept).
    void Compact();
    // Bodies and colliders know their place in the world's list (worldSlot).
    template <class T>
    static void AddListed(std::vector<T*>& v, T* x);
    template <class T>
    static bool RemoveListed(std::vector<T*>& v, T* x);
    template <class T>
    static void CompactListed(std::vector<T*>& v);
    std::unique_ptr<b2World> b2;
    std::unique_ptr<DestructionListener> destruction;
    std::unique_ptr<LayerFilter> filter;
    b2Body* ground = nullptr;
    ContactDispatch2D dispatch;
    // (A body, collider or joint taken out leaves a null in its place until the next Compact:
    // taking 10^5 of them out one by one must not shift the rest each time.)
    std::vector<Rigidbody2D*> bodies;     // sorted by hierarchy depth before write-back
    bool bodiesSorted = true;
    std::vector<Collider2D*> colliders;
    bool gaps = false;
    std::vector<Joint2D*> joints;
    std::vector<Joint2D*> waitingJoints;  // enabled, but a body was missing when they were enabled
    int64_t steps = 0;
    bool stepping = false;
    bool dropping = false;
    std::vector<b2Body*> droppedBodies;
    std::vector<b2Fixture*> droppedFixtures;
    std::vector<b2Joint*> droppedJoints;
};

}  // namespace Engine
