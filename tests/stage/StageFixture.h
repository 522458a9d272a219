// StageFixture: a clean engine with the shipped assets and an empty player data folder of its own, so
// that coin pickups change a fresh record and nothing of one test reaches the next.
#pragma once
#include "EngineFixture.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetPath.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <cstdlib>
#include <filesystem>

class StageFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        char pattern[] = "/tmp/stretchcar-stage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Engine::Application::SetPersistentDataPath(dir);
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
        Engine::Application::SetPersistentDataPath(dir / "closed");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // An object at `position` (world units) under `parent` (a root when null).
    static Engine::GameObject* Place(const std::string& name, Engine::Vector3 position, Engine::GameObject* parent = nullptr) {
        auto* go = Engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        go->transform().setPosition(position);
        return go;
    }

    std::filesystem::path dir;
};
