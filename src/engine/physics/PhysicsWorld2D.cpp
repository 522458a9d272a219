#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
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
    b2 = std::make_unique<b2World>(b2Vec2(s.gravity.x, s.gravity.y));
    destruction = std::make_unique<DestructionListener>();
    filter = std::make_unique<LayerFilter>();
    b2->SetContactListener(&dispatch);
    b2->SetDestructionListener(destruction.get());
    b2->SetContactFilter(filter.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = b2->CreateBody(&def);
    gCurrent = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components outlive the world (tests remove modules between runs): they forget their Box2D
    // objects, which go with b2World, without any report.
    b2->SetContactListener(nullptr);
    b2->SetDestructionListener(nullptr);
    b2->SetContactFilter(nullptr);
    for (Joint2D* j : joints) j->Forget();
    for (Collider2D* c : colliders) c->Forget();
    for (Rigidbody2D* rb : bodies) rb->Forget();
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    if (!gCurrent) Runtime::AddModule(std::make_unique<PhysicsWorld2D>());
    return *gCurrent;
}

PhysicsWorld2D* PhysicsWorld2D::Find() { return gCurrent; }

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    bodies.push_back(rb);
    bodiesSorted = false;
}
void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) { EraseOne(bodies, rb); }
void PhysicsWorld2D::AddCollider(Collider2D* c) { colliders.push_back(c); }
void PhysicsWorld2D::RemoveCollider(Collider2D* c) { EraseOne(colliders, c); }
void PhysicsWorld2D::AddJoint(Joint2D* j) {
    if (std::find(joints.begin(), joints.end(), j) == joints.end()) joints.push_back(j);
    if (!j->isTied() && std::find(waitingJoints.begin(), waitingJoints.end(), j) == waitingJoints.end())
        waitingJoints.push_back(j);
}
void PhysicsWorld2D::RemoveJoint(Joint2D* j) {
    EraseOne(joints, j);
    EraseOne(waitingJoints, j);
}

void PhysicsWorld2D::RefilterAll() {
    for (Collider2D* c : colliders) c->RefreshFilter();
}

void PhysicsWorld2D::FixedStep(float stepSeconds) {
    if (stepSeconds <= 0) return;
    ++steps;

    // 1. Joints whose connected body code changed tie to the new one; joints enabled before one of
    //    their bodies was in the world tie now.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i]->joint && joints[i]->connectedBody.id() != joints[i]->tiedTo) joints[i]->Retie();
    if (!waitingJoints.empty()) {
        std::vector<Joint2D*> waiting;
        waiting.swap(waitingJoints);
        for (Joint2D* j : waiting)
            if (!j->TryTie()) waitingJoints.push_back(j);
    }

    // 2. Code may have moved transforms or changed layers since the last step: bodies follow their
    //    transforms, filters follow layers. Pending moves become this step's velocities.
    for (Collider2D* c : colliders) {
        if (c->gameObject()->layer != c->filterLayer) c->RefreshFilter();
        if (c->ownBody) c->SyncOwnBody();
    }
    for (Rigidbody2D* rb : bodies) rb->PreStep(stepSeconds);
    // Box2D stops the game on, or spreads, a pose or velocity that is not finite or far too large:
    // such a body is put back where it last was, before the step and after it.
    for (Rigidbody2D* rb : bodies) rb->HoldInRange();

    // 3. Box2D's step. The world is locked: contact callbacks only record (ContactDispatch2D).
    const Physics2DSettings& s = Physics2DSettings::Current();
    stepping = true;
    b2->Step(stepSeconds, s.velocityIterations, s.positionIterations);
    stepping = false;
    for (Rigidbody2D* rb : bodies) rb->HoldInRange();

    // 4. Kinematic moves land exactly on their targets, frozen axes are held, and poses go back to
    //    the transforms, parents before children (a child body moves with its parent's transform).
    if (!bodiesSorted) {
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth < b->depth; });
        bodiesSorted = true;
    }
    for (Rigidbody2D* rb : bodies) rb->PostStep();

    // 5. Contact reports. The world is unlocked again, so what the reports change applies at once:
    //    right after this step, before the next one.
    dispatch.Dispatch(steps);
}

}  // namespace Engine
