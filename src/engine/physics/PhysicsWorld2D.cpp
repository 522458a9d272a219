#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace Engine {
namespace {
PhysicsWorld2D* gCurrent = nullptr;

template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
}  // namespace

template <class T>
void PhysicsWorld2D::AddListed(std::vector<T*>& v, T* x) {
    x->worldSlot = static_cast<int32_t>(v.size());
    v.push_back(x);
}
template <class T>
bool PhysicsWorld2D::RemoveListed(std::vector<T*>& v, T* x) {
    if (x->worldSlot < 0) return false;
    v[static_cast<size_t>(x->worldSlot)] = nullptr;
    x->worldSlot = -1;
    return true;
}
template <class T>
void PhysicsWorld2D::CompactListed(std::vector<T*>& v) {
    size_t n = 0;
    for (T* x : v)
        if (x) {
            x->worldSlot = static_cast<int32_t>(n);
            v[n++] = x;
        }
    v.resize(n);
}

// Box2D destroys the joints of a body it destroys; the joint components hear of it here.
class PhysicsWorld2D::DestructionListener final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->LostWithBody();
    }
    void SayGoodbye(b2Fixture*) override {}
};

// The collision matrix, on our 32 layers (Box2D's own filter has only 16 bits).
class PhysicsWorld2D::LayerFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = ContactDispatch2D::LayerOf(a), lb = ContactDispatch2D::LayerOf(b);
        if (la < 0 || lb < 0) return true;
        return (Physics2DSettings::Current().collisionMask[static_cast<size_t>(la)] >> lb) & 1u;
    }
};

PhysicsWorld2D::PhysicsWorld2D() {
    const Physics2DSettings& s = Physics2DSettings::Current();
    destruction = std::make_unique<DestructionListener>();
    filter = std::make_unique<LayerFilter>();
    MakeWorld(b2Vec2(s.gravity.x, s.gravity.y));
    gCurrent = this;
    World::AddTeardownListener(this);
}

void PhysicsWorld2D::MakeWorld(const b2Vec2& gravity) {
    b2 = std::make_unique<b2World>(gravity);
    b2->SetContactListener(&dispatch);
    b2->SetDestructionListener(destruction.get());
    b2->SetContactFilter(filter.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = b2->CreateBody(&def);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    World::RemoveTeardownListener(this);
    // Components outlive the world (tests remove modules between runs): they forget their Box2D
    // objects, which go with b2World, without any report.
    b2->SetContactListener(nullptr);
    b2->SetDestructionListener(nullptr);
    b2->SetContactFilter(nullptr);
    for (Joint2D* j : joints)
        if (j) j->Forget();
    for (Collider2D* c : colliders)
        if (c) c->Forget();
    for (Rigidbody2D* rb : bodies)
        if (rb) rb->Forget();
    if (gCurrent == this) gCurrent = nullptr;
}

void PhysicsWorld2D::ScenesGoing(const std::vector<const Scene*>& going) {
    const auto goes = [&](const Component* c) {
        return std::find(going.begin(), going.end(), c->gameObject()->scene()) != going.end();
    };
    bool all = true, any = false;
    for (const Collider2D* c : colliders)
        if (c) all = all && goes(c), any = true;
    for (const Rigidbody2D* rb : bodies)
        if (rb) all = all && goes(rb), any = true;
    for (const Joint2D* j : joints)
        if (j) all = all && goes(j), any = true;
    dropping = all && any;
}

void PhysicsWorld2D::Drop(b2Body* body) {
    body->GetUserData().pointer = 0;
    droppedBodies.push_back(body);
}
void PhysicsWorld2D::Drop(b2Fixture* fixture) {
    fixture->GetUserData().pointer = 0;  // no longer any collider's: reports and queries pass it by
    droppedFixtures.push_back(fixture);
}
void PhysicsWorld2D::Drop(b2Joint* joint) {
    joint->GetUserData().pointer = 0;  // its component may be gone before the joint
    droppedJoints.push_back(joint);
}

void PhysicsWorld2D::ScenesGone() {
    if (!dropping) return;
    dropping = false;
    Compact();
    if (colliders.empty() && bodies.empty() && joints.empty()) {
        // Nothing is left that holds a Box2D object: the world goes whole.
        const b2Vec2 gravity = b2->GetGravity();
        b2->SetContactListener(nullptr);
        b2->SetDestructionListener(nullptr);
        b2->SetContactFilter(nullptr);
        b2.reset();
        MakeWorld(gravity);
    } else {
        // Something was made while the scenes went, and lives on in this world: what was dropped
        // goes piece by piece after all (joints first; a body takes its fixtures with it).
        for (b2Joint* j : droppedJoints) b2->DestroyJoint(j);
        std::vector<b2Body*> bodiesGoing = droppedBodies;
        std::sort(bodiesGoing.begin(), bodiesGoing.end());
        for (b2Fixture* f : droppedFixtures)
            if (!std::binary_search(bodiesGoing.begin(), bodiesGoing.end(), f->GetBody())) f->GetBody()->DestroyFixture(f);
        for (b2Body* b : droppedBodies) b2->DestroyBody(b);
    }
    droppedBodies = {};
    droppedFixtures = {};
    droppedJoints = {};
}

void PhysicsWorld2D::Compact() {
    if (!gaps) return;
    CompactListed(colliders);
    CompactListed(bodies);
    CompactListed(joints);
    gaps = false;
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    if (!gCurrent) Runtime::AddModule(std::make_unique<PhysicsWorld2D>());
    return *gCurrent;
}

PhysicsWorld2D* PhysicsWorld2D::Find() { return gCurrent; }

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    AddListed(bodies, rb);
    bodiesSorted = false;
}
void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) { gaps = RemoveListed(bodies, rb) || gaps; }
void PhysicsWorld2D::AddCollider(Collider2D* c) { AddListed(colliders, c); }
void PhysicsWorld2D::RemoveCollider(Collider2D* c) { gaps = RemoveListed(colliders, c) || gaps; }
void PhysicsWorld2D::AddJoint(Joint2D* j) {
    if (j->worldSlot < 0) AddListed(joints, j);
    if (!j->isTied() && !j->waiting) {
        waitingJoints.push_back(j);
        j->waiting = true;
    }
}
void PhysicsWorld2D::RemoveJoint(Joint2D* j) {
    gaps = RemoveListed(joints, j) || gaps;
    if (j->waiting) {
        EraseOne(waitingJoints, j);
        j->waiting = false;
    }
}

void PhysicsWorld2D::RefilterAll() {
    for (Collider2D* c : colliders)
        if (c) c->RefreshFilter();
}

void PhysicsWorld2D::FixedStep(float stepSeconds) {
    if (stepSeconds <= 0) return;
    ++steps;
    // (Nothing below runs game code before the contact reports: the lists keep no gaps until then.)
    Compact();

    // 1. Joints whose connected body code changed tie to the new one; joints enabled before one of
    //    their bodies was in the world tie now.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i] && joints[i]->joint && joints[i]->connectedBody.id() != joints[i]->tiedTo) joints[i]->Retie();
    if (!waitingJoints.empty()) {
        std::vector<Joint2D*> waiting;
        waiting.swap(waitingJoints);
        for (Joint2D* j : waiting) j->waiting = false;
        for (Joint2D* j : waiting)
            if (!j->TryTie() && !j->waiting) {
                waitingJoints.push_back(j);
                j->waiting = true;
            }
    }

    // 2. Code may have moved transforms or changed layers since the last step: bodies follow their
    //    transforms, filters follow layers. Pending moves become this step's velocities.
    for (Collider2D* c : colliders) {
        if (!c) continue;
        if (c->gameObject()->layer != c->filterLayer) c->RefreshFilter();
        if (c->ownBody) c->SyncOwnBody();
    }
    for (Rigidbody2D* rb : bodies)
        if (rb) rb->PreStep(stepSeconds);
    // Box2D stops the game on, or spreads, a pose or velocity that is not finite or far too large:
    // such a body is put back where it last was, before the step and after it.
    for (Rigidbody2D* rb : bodies)
        if (rb) rb->HoldInRange();

    // 3. Box2D's step. The world is locked: contact callbacks only record (ContactDispatch2D).
    const Physics2DSettings& s = Physics2DSettings::Current();
    stepping = true;
    b2->Step(stepSeconds, s.velocityIterations, s.positionIterations);
    stepping = false;
    for (Rigidbody2D* rb : bodies)
        if (rb) rb->HoldInRange();

    // 4. Kinematic moves land exactly on their targets, frozen axes are held, and poses go back to
    //    the transforms, parents before children (a child body moves with its parent's transform).
    Compact();
    if (!bodiesSorted) {
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth < b->depth; });
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->worldSlot = static_cast<int32_t>(i);
        bodiesSorted = true;
    }
    for (Rigidbody2D* rb : bodies)
        if (rb) rb->PostStep();

    // 5. Contact reports. The world is unlocked again, so what the reports change applies at once:
    //    right after this step, before the next one.
    dispatch.Dispatch(steps);
}

}  // namespace Engine
