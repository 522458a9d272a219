// CarFixture: a clean engine with a long flat ground on the layer "Default" (top at y = 0) and one
// car from a car template standing on it, physics stepping once per frame of 0.02 s.
#pragma once
#include "EngineFixture.h"
#include "car/Car.h"
#include "car/DrawPositionData.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/Time.h"
#include "common/CommonDefine.h"

#include <memory>
#include <vector>

class CarFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;  // seconds of game time per physics step and per frame

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        Engine::Physics2D::LoadSettings();
        Engine::Time::setFixedDeltaTime(kStep);
        ground = Engine::GameObject::Create("Ground");
        ground->layer = Engine::Layers::NameToLayer("Default");
        auto* edge = ground->AddComponent<Engine::EdgeCollider2D>();
        edge->points = {{-50, 0}, {200, 0}};
        edge->Rebuild();
    }

    // Instantiates a car template with its first wheel's bottom at `foot`.
    Project::Game::Car* MakeCar(const std::string& address = "Cars/Car01.json", Engine::Vector3 foot = {0, 0, 0}) {
        Engine::GameObject* go = Engine::TemplateLoader::Instantiate(address);
        if (!go) return nullptr;
        auto* c = go->GetComponent<Project::Game::Car>();
        go->transform().setPosition(foot + c->PivotOffset());
        return c;
    }

    // A finished stroke through `path` (any spacing), resampled and shifted as the stroke input does.
    static std::shared_ptr<Tavik::Utilities::Draw::DrawPositionData> Stroke(const std::vector<Engine::Vector2>& path) {
        auto store = std::make_shared<Tavik::Utilities::Draw::DrawPositionData>();
        store->Initialize(0.1f);
        store->BeginDraw({path[0], 0});
        for (size_t i = 1; i < path.size(); ++i) {
            Engine::Vector2 a = path[i - 1], b = path[i];
            int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.02f));
            for (int s = 1; s <= steps; ++s) store->Drawing({a + (b - a) * (float(s) / float(steps)), 0});
        }
        store->EndDraw();
        store->MoveShiftZeroOrigin(0);
        return store;
    }

    static void Steps(int n) { Frames(n, kStep); }

    Engine::GameObject* ground = nullptr;
};
