// PhysicsFixture: a clean engine with the project's layers and physics settings, helpers that build
// small worlds (ground, boxes, wheels) out of game objects, and a probe component that counts the
// contact reports it receives.
#pragma once
#include "EngineFixture.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <functional>
#include <string>
#include <vector>

// Records every contact report with the name of the other side.
class ContactProbe : public Engine::Component {
public:
    int enters = 0, stays = 0, exits = 0, begins = 0, ends = 0;
    int touching = 0;  // begins minus ends, as a car body counts its contacts
    std::vector<std::string> log;  // "enter:Other", "begin:Other", ...
    std::function<void(const Engine::Collision2D&)> onBegin;
    std::function<void(Engine::Collider2D*)> onEnter;
    Engine::Collision2D lastBegin;

    void OnTriggerEnter2D(Engine::Collider2D* other) override {
        ++enters;
        log.push_back("enter:" + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Engine::Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Engine::Collider2D* other) override {
        ++exits;
        log.push_back("exit:" + other->gameObject()->name);
    }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        ++begins;
        ++touching;
        lastBegin = c;
        log.push_back("begin:" + c.gameObject->name);
        if (onBegin) onBegin(c);
    }
    void OnCollisionExit2D(const Engine::Collision2D& c) override {
        ++ends;
        --touching;
        log.push_back("end:" + c.gameObject->name);
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        Engine::Layers::Load();
        Engine::Physics2D::LoadSettings();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Physics2D::LoadSettings();
    }

    // Runs `n` physics steps of the default 0.02 s (one frame each).
    static void Steps(int n) { Frames(n, Engine::Time::fixedDeltaTime()); }

    static Engine::GameObject* Box(const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
                                   Engine::RigidbodyType2D type, bool trigger = false, const char* layer = "Default",
                                   float angleDegrees = 0) {
        auto* go = Engine::GameObject::Create(name);
        go->layer = Engine::Layers::NameToLayer(layer);
        go->transform().setPosition({pos.x, pos.y, 0});
        go->transform().setRotation(Engine::RotationZ(angleDegrees));
        if (type != Engine::RigidbodyType2D::Static) go->AddComponent<Engine::Rigidbody2D>()->SetBodyType(type);
        auto* box = go->AddComponent<Engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        box->Rebuild();
        return go;
    }
    static Engine::GameObject* Ground(float width = 200, float y = 0) {
        return Box("Ground", {0, y - 0.5f}, {width, 1}, Engine::RigidbodyType2D::Static);
    }
};
