// PersistenceFixture: every persistence test runs in its own empty data folder (tests run in parallel
// processes), with the storage cache and the cached player record forgotten before and after.
#pragma once
#include "engine/app/Application.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class PersistenceFixture : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/stretchcar-persist-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Engine::Application::SetPersistentDataPath(dir);
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
    }
    void TearDown() override {
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
        Engine::Application::SetPersistentDataPath(dir / "closed");  // closes the preferences store
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path FilePath(Tavik::TavikStorageFilename f) const { return Tavik::TavikStorageManager::ToPath(f); }
    std::string ReadFile(Tavik::TavikStorageFilename f) const {
        std::ifstream in(FilePath(f), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void WriteFile(Tavik::TavikStorageFilename f, const std::string& text) const {
        std::ofstream out(FilePath(f), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Forgets what this process cached, as a new launch of the game would.
    void Relaunch() const {
        Tavik::TavikStorageManager::Reset();
        Project::Game::GameDataManager::ClearCache();
    }

    std::filesystem::path dir;
};
