#include "car/CarFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"
#include "stage/SlowArea.h"

using Engine::GameObject;
using Project::Game::Car;
using Project::Game::CarBody;
using Project::Game::CarState;

// The contact handlers are driven directly with the reports the physics engine would send, so each
// sequence is exact; the car and its segments are the real template.
class CarContactTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car = MakeCar();
        ASSERT_NE(car, nullptr);
        car->Initialize([this] { ++destroyed; });
        car->BeginMove();
        Steps(10);
    }
    void StepsUntilDone() {
        for (int i = 0; i < 500 && (car->state == CarState::Lengthen || car->state == CarState::Shorten); ++i) Steps(1);
    }
    CarBody* Segment(int i) { return car->carBodies[static_cast<size_t>(i)].get(); }

    // A trigger area object: layer, tag and name as the stage marks them.
    Engine::Collider2D* Area(const std::string& name, const std::string& layer, const std::string& tag) {
        GameObject* go = GameObject::Create(name);
        go->layer = Engine::Layers::NameToLayer(layer);
        go->tag = tag;
        auto* box = go->AddComponent<Engine::BoxCollider2D>();
        box->SetIsTrigger(true);
        go->transform().setPosition({0, 30, 0});  // far from the car: only the reports below reach it
        return box;
    }
    // A saw: the CircularSaw on the root, the blade (with its own body) named "...Cutter..." below.
    struct Saw {
        Project::Game::CircularSaw* saw;
        Engine::Rigidbody2D* blade;
    };
    Saw MakeSaw(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        root->transform().setPosition({0, 40, 0});
        auto* saw = root->AddComponent<Project::Game::CircularSaw>();
        GameObject* blade = GameObject::Create("BladeCutter", &root->transform());
        auto* rb = blade->AddComponent<Engine::Rigidbody2D>();
        rb->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        return {saw, rb};
    }
    static Engine::Collision2D Hit(Engine::Rigidbody2D* other) {
        Engine::Collision2D c;
        c.rigidbody = other;
        c.gameObject = other->gameObject();
        return c;
    }

    Car* car = nullptr;
    int destroyed = 0;
};

TEST_F(CarContactTest, LavaDestroysTheCarOnceHoweverManySegmentsEnterIt) {
    Engine::Collider2D* lavaArea = Area("Lava", "Gimmicks", "Untagged");
    auto* lava = lavaArea->gameObject()->AddComponent<Project::Game::GimmickLava>();
    car->BeginDrawMove(Stroke({{0, 0}, {4, 2}}));
    Steps(10);
    ASSERT_EQ(car->state, CarState::Lengthen);

    Segment(0)->OnTriggerEnter2D(lavaArea);
    EXPECT_EQ(car->hitLava.get(), lava);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(car->state, CarState::Shorten);  // the stretch is cut short at once
    Segment(1)->OnTriggerEnter2D(lavaArea);
    EXPECT_EQ(destroyed, 1);
    // Lava is no slow or power area, whatever else it is.
    EXPECT_FALSE(Segment(0)->IsInSlowArea());

    car->Respawn();  // the car forgets the lava it touched; the next life can be destroyed again
    EXPECT_FALSE(car->hitLava);
    car->Initialize([this] { ++destroyed; });
    Segment(2)->OnTriggerEnter2D(lavaArea);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(CarContactTest, ASawCatchesTheTouchingSegmentOnceAndOnlyACaughtCarIsDestroyedByADestroyer) {
    Engine::Collider2D* destroyer = Area("SawDestroyerTrigger", "Gimmicks", "Untagged");
    Segment(1)->OnTriggerStay2D(destroyer);
    EXPECT_EQ(destroyed, 0);  // no saw has caught the car: destroyers do nothing

    Saw first = MakeSaw("SawA"), second = MakeSaw("SawB");
    car->BeginDrawMove(Stroke({{0, 0}, {4, 0}}));
    Steps(5);
    const int before = Segment(0)->counter;
    Segment(0)->OnCollisionEnter2D(Hit(first.blade));
    EXPECT_EQ(Segment(0)->counter, before + 1);
    EXPECT_EQ(car->hitCutter.get(), first.saw);
    EXPECT_EQ(car->state, CarState::Shorten);
    ASSERT_TRUE(Segment(0)->cutterJoint);
    EXPECT_EQ(Segment(0)->cutterJoint->connectedBody.get(), first.blade);
    EXPECT_TRUE(Segment(0)->cutterJoint->isTied());

    // A second blade: only counted.
    const int before3 = Segment(3)->counter;
    Segment(3)->OnCollisionEnter2D(Hit(second.blade));
    EXPECT_EQ(Segment(3)->counter, before3 + 1);
    EXPECT_EQ(car->hitCutter.get(), first.saw);
    EXPECT_FALSE(Segment(3)->cutterJoint);

    // A caught car refuses strokes.
    StepsUntilDone();
    int called = 0;
    car->BeginDrawMove(Stroke({{0, 0}, {2, 0}}), [&] { ++called; });
    EXPECT_NE(car->state, CarState::Lengthen);

    Segment(2)->OnTriggerStay2D(destroyer);
    EXPECT_EQ(destroyed, 1);

    // Reset frees the segment from the blade at once.
    const Engine::ObjectId joint = Segment(0)->cutterJoint->id();
    car->Respawn();
    EXPECT_FALSE(car->hitCutter);
    EXPECT_FALSE(Segment(0)->cutterJoint);
    EXPECT_EQ(Engine::Object::Find(joint), nullptr);  // destroyed now, not at the end of the frame
    EXPECT_EQ(called, 0);
}

TEST_F(CarContactTest, SlowAreasAreRememberedAfterLeavingAndTheFirstSegmentsAreaWins) {
    Engine::Collider2D* a = Area("SlowA", "BuffArea", "SlowArea");
    Engine::Collider2D* b = Area("SlowB", "BuffArea", "SlowArea");
    auto* slowA = a->gameObject()->AddComponent<Project::Game::SlowArea>();
    auto* slowB = b->gameObject()->AddComponent<Project::Game::SlowArea>();
    Engine::Collider2D* power = Area("Power", "BuffArea", "PowerArea");

    Segment(3)->OnTriggerEnter2D(b);
    Segment(2)->OnTriggerEnter2D(a);
    EXPECT_TRUE(car->IsInSlowArea());
    EXPECT_EQ(car->SlowArea(), slowA);  // body 2 comes before body 3
    Segment(2)->OnTriggerExit2D(a);
    Segment(3)->OnTriggerExit2D(b);
    EXPECT_FALSE(car->IsInSlowArea());
    EXPECT_EQ(Segment(2)->SlowArea(), slowA);  // still the last area it was in
    EXPECT_EQ(car->SlowArea(), slowA);

    Segment(0)->OnTriggerStay2D(power);
    EXPECT_TRUE(Segment(0)->IsInPowerArea());
    EXPECT_FALSE(Segment(0)->IsInSlowArea());
    Segment(0)->OnTriggerExit2D(power);
    EXPECT_FALSE(Segment(0)->IsInPowerArea());

    // A tag without the layer is no area.
    Engine::Collider2D* wrongLayer = Area("NotSlow", "Default", "SlowArea");
    Segment(1)->OnTriggerEnter2D(wrongLayer);
    EXPECT_FALSE(Segment(1)->IsInSlowArea());

    car->Respawn();
    EXPECT_EQ(car->SlowArea(), nullptr);
    (void)slowB;
}

TEST_F(CarContactTest, TheCarStandsOnSomethingWhileAnySegmentIsTouched) {
    car->StopMove();
    car->transform().setPosition(car->transform().position() + Engine::Vector3(0, 5, 0));
    Steps(2);
    ASSERT_FALSE(car->IsOnObject());
    GameObject* box = GameObject::Create("Box");
    auto* rb = box->AddComponent<Engine::Rigidbody2D>();
    Segment(1)->OnCollisionEnter2D(Hit(rb));
    EXPECT_EQ(Segment(1)->counter, 1);
    Segment(1)->OnCollisionEnter2D(Hit(rb));
    EXPECT_EQ(Segment(1)->counter, 2);
    Segment(1)->OnCollisionExit2D(Hit(rb));
    EXPECT_EQ(Segment(1)->counter, 1);
    EXPECT_TRUE(car->IsOnObject());
    Segment(1)->OnCollisionExit2D(Hit(rb));
    EXPECT_FALSE(car->IsOnObject());
}
