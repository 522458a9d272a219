// One physics step of a stage-sized world through our layer (components, transform sync, contact
// reports) against the same world stepped directly with Box2D, the floor. The world: 60 dynamic boxes
// and discs resting on the ground, 40 kinematic belt pieces moved to a new target every step, 8 joints
// (4 wheel, 2 hinge with motors, 2 fixed), and a trigger area with bodies inside reporting stays.
#include "engine/app/EngineReset.h"
#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {
// Both benchmarks step with this value, and the direct version also divides by it to turn a belt's
// displacement into a velocity, so the two sides have to share it.
constexpr float kStep = 0.02f;
// DynamicAt lays 20 bodies to a row, so 60 fill three rows. The joint loops index dyn up to 20 + 7
// * 2 + 1 = 35, so kDynamic must stay at 36 or more.
constexpr int kDynamic = 60, kKinematic = 40;

// Where everything starts: shared by both worlds so that they simulate the same thing.
Vector2 DynamicAt(int i) { return {-30.0f + static_cast<float>(i % 20) * 3.0f, 1.0f + static_cast<float>(i / 20) * 1.2f}; }
// Belt pieces stand 2 units apart and swing together by up to 0.5, so the 1-unit-wide pieces keep
// their gaps. Step 0 gives the spot where they are built: piece 3 starts at x = -34. At y = 8 they
// hang above the highest dynamic row, which starts at y = 3.4.
Vector2 BeltAt(int i, int step) {
    return {-40.0f + static_cast<float>(i) * 2.0f + 0.5f * std::sin(static_cast<float>(step) * 0.05f), 8.0f};
}

// ---------------------------------------------------------------- through our layer
class Contacts : public Component {
public:
    // One count for every kind of report, stays included, so a body resting inside the trigger
    // area can add to it on each step and not just on entry.
    int n = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++n; }
    void OnTriggerStay2D(Collider2D*) override { ++n; }
    void OnTriggerExit2D(Collider2D*) override { ++n; }
    void OnCollisionEnter2D(const Collision2D&) override { ++n; }
    void OnCollisionExit2D(const Collision2D&) override { ++n; }
};

// For a circle, size.x is the radius and size.y is ignored; for a box, size is the full width and
// height. RawBody reads its arguments the same way, so both worlds can be given the same numbers.
GameObject* MakeBody(const char* name, Vector2 at, RigidbodyType2D type, bool circle, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    rb->useAutoMass = true;
    rb->SetBodyType(type);
    if (circle) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = size.x;
        c->Rebuild();
    } else {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = size;
        b->Rebuild();
    }
    go->AddComponent<Contacts>();
    return go;
}

void BM_StepThroughEngine(benchmark::State& state) {
    ResetAll();
    World::Get().CreateScene("Bench");
    Physics2D::LoadSettingsText("{}", "bench");  // defaults: no layer is ignored
    // The ground has no Rigidbody2D; its direct counterpart is a static body. Being 1 high and
    // centred at -0.5, it has its top at y = 0.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->size = {200, 1};
    ground->GetComponent<BoxCollider2D>()->Rebuild();
    GameObject* area = GameObject::Create("Area");
    // Covers x from -26 to -14 and y from -1 to 3, which takes in the columns of dynamic bodies at
    // x = -24, -21, -18 and -15.
    area->transform().setPosition({-20, 1, 0});
    auto* trig = area->AddComponent<BoxCollider2D>();
    trig->size = {12, 4};
    trig->isTrigger = true;
    trig->Rebuild();
    area->AddComponent<Contacts>();

    std::vector<Rigidbody2D*> dyn;
    // Even indices are 0.8 by 0.8 boxes and odd ones discs of radius 0.4. They start clear of the
    // ground and of each other, so the first steps include the fall.
    for (int i = 0; i < kDynamic; ++i)
        dyn.push_back(MakeBody("Dynamic", DynamicAt(i), RigidbodyType2D::Dynamic, i % 2 == 1, i % 2 ? Vector2(0.4f, 0) : Vector2(0.8f, 0.8f))
                          ->GetComponent<Rigidbody2D>());
    std::vector<Rigidbody2D*> belts;
    for (int i = 0; i < kKinematic; ++i)
        belts.push_back(MakeBody("Belt", BeltAt(i, 0), RigidbodyType2D::Kinematic, false, {1.0f, 0.3f})->GetComponent<Rigidbody2D>());
    // Joints between neighbouring dynamic bodies: 4 wheels, 2 motor hinges, 2 welds.
    for (int k = 0; k < 8; ++k) {
        // The joint's owner is the odd index, a disc, and the other body is the box before it: k =
        // 0 ties 21 to 20, k = 7 ties 35 to 34. No body is in two joints.
        GameObject* own = dyn[static_cast<size_t>(20 + k * 2 + 1)]->gameObject();
        Rigidbody2D* other = dyn[static_cast<size_t>(20 + k * 2)];
        Joint2D* j = nullptr;
        if (k < 4) {
            auto* w = own->AddComponent<WheelJoint2D>();
            w->useMotor = true;
            w->motor = {90, 50};
            j = w;
        } else if (k < 6) {
            auto* h = own->AddComponent<HingeJoint2D>();
            h->useMotor = true;
            h->motor = {45, 50};
            j = h;
        } else {
            j = own->AddComponent<FixedJoint2D>();
        }
        j->connectedBody = other;
        // Comes last, once the motor and the connected body are set, so that the joint is tied
        // with its final settings.
        j->Retie();
    }
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Targets are handed over before the step that is to carry the belts there. The first pass
        // uses step 1, since the belts were built at step 0.
        for (int i = 0; i < kKinematic; ++i) belts[static_cast<size_t>(i)]->MovePosition(BeltAt(i, step));
        world.FixedStep(kStep);
    }
    // Read before ResetAll clears the scene. Both benchmarks report this count, and 8 on each side
    // shows that the worlds hold the same joints.
    state.counters["joints"] = world.world().GetJointCount();
    ResetAll();
}
BENCHMARK(BM_StepThroughEngine)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---------------------------------------------------------------- Box2D directly (the floor)
class CountingListener : public b2ContactListener {
public:
    int n = 0;
    // Only the start and end of a contact are counted here; Box2D has no callback for a continuing
    // overlap, so stays are work that only the engine side does.
    void BeginContact(b2Contact*) override { ++n; }
    void EndContact(b2Contact*) override { ++n; }
};

b2Body* RawBody(b2World& w, Vector2 at, b2BodyType type, bool circle, Vector2 size, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    b2Body* b = w.CreateBody(&def);
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    // Both shapes are declared outside the branches because fd.shape points at one of them until
    // CreateFixture, which makes its own copy.
    b2PolygonShape box;
    b2CircleShape disc;
    if (circle) {
        disc.m_radius = size.x;
        fd.shape = &disc;
    } else {
        // SetAsBox takes half extents, so a belt of 1.0 by 0.3 is passed as 0.5 and 0.15.
        box.SetAsBox(size.x / 2, size.y / 2);
        fd.shape = &box;
    }
    b->CreateFixture(&fd);
    return b;
}

void BM_StepBox2DDirectly(benchmark::State& state) {
    b2World w(b2Vec2(0, -9.81f));
    CountingListener listener;
    w.SetContactListener(&listener);
    RawBody(w, {0, -0.5f}, b2_staticBody, false, {200, 1});
    RawBody(w, {-20, 1}, b2_staticBody, false, {12, 4}, true);
    std::vector<b2Body*> dyn;
    for (int i = 0; i < kDynamic; ++i)
        dyn.push_back(RawBody(w, DynamicAt(i), b2_dynamicBody, i % 2 == 1, i % 2 ? Vector2(0.4f, 0) : Vector2(0.8f, 0.8f)));
    std::vector<b2Body*> belts;
    for (int i = 0; i < kKinematic; ++i) belts.push_back(RawBody(w, BeltAt(i, 0), b2_kinematicBody, false, {1.0f, 0.3f}));
    for (int k = 0; k < 8; ++k) {
        b2Body* own = dyn[static_cast<size_t>(20 + k * 2 + 1)];
        b2Body* other = dyn[static_cast<size_t>(20 + k * 2)];
        if (k < 4) {
            b2WheelJointDef d;
            d.Initialize(other, own, own->GetPosition(), b2Vec2(0, 1));
            // Turns 2 Hz and a damping ratio of 0.7 into spring constants for this pair's masses,
            // so the fixtures must exist already. A box of mass 0.64 and a disc of about 0.503
            // give a stiffness near 44.5 and a damping near 4.95.
            b2LinearStiffness(d.stiffness, d.damping, 2.0f, 0.7f, other, own);
            d.enableMotor = true;
            // Box2D wants radians per second, counter-clockwise positive: the engine side's 90
            // becomes about -1.57 here.
            d.motorSpeed = -90 * b2_pi / 180;
            d.maxMotorTorque = 50;
            w.CreateJoint(&d);
        } else if (k < 6) {
            b2RevoluteJointDef d;
            d.Initialize(other, own, own->GetPosition());
            d.enableMotor = true;
            d.motorSpeed = -45 * b2_pi / 180;
            d.maxMotorTorque = 50;
            w.CreateJoint(&d);
        } else {
            b2WeldJointDef d;
            d.Initialize(other, own, own->GetPosition());
            w.CreateJoint(&d);
        }
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The same kinematic moves: a velocity for the step, then the exact target.
        for (int i = 0; i < kKinematic; ++i) {
            b2Body* b = belts[static_cast<size_t>(i)];
            const Vector2 t = BeltAt(i, step);
            // Covers the remaining distance in exactly one step. On the first pass a belt has 0.5
            // * sin(0.05), about 0.025 units, to go, which over 0.02 s is about 1.25 units per
            // second.
            b->SetLinearVelocity(b2Vec2((t.x - b->GetPosition().x) / kStep, (t.y - b->GetPosition().y) / kStep));
        }
        w.Step(kStep, 8, 3);
        for (int i = 0; i < kKinematic; ++i) {
            const Vector2 t = BeltAt(i, step);
            // Removes what rounding left of the move, so the next velocity is worked out from the
            // exact target.
            belts[static_cast<size_t>(i)]->SetTransform(b2Vec2(t.x, t.y), 0);
            belts[static_cast<size_t>(i)]->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    benchmark::DoNotOptimize(listener.n);
    state.counters["joints"] = w.GetJointCount();
}
// Same unit and minimum time as the engine benchmark, so the two times can be divided to give the
// layer's overhead.
BENCHMARK(BM_StepBox2DDirectly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}  // namespace
