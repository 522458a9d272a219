// Boot: every start begins from the same fresh state, whatever the run before it left behind, and
// Stop hands back what failed and leaves nothing of the run.
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/World.h"
#include "engine/gui/UiModule.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"
#include "flow/Boot.h"
#include "flow/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Project::Game::Boot;
using Project::Game::BootOptions;

std::filesystem::path Folder(const std::string& tag) {
    return std::filesystem::temp_directory_path() / ("stretchcar-boot-" + tag + "-" + std::to_string(::getpid()));
}

// The event log of `frames` frames of the bot playing from `stage` in a fresh folder.
std::vector<std::string> PlayFor(const std::string& tag, int stage, int frames) {
    std::vector<std::string> lines;
    auto previous = Engine::EventLog::SetListener([&](const nlohmann::ordered_json& e) { lines.push_back(e.dump()); });
    BootOptions boot;
    boot.dataDir = Folder(tag);
    std::filesystem::remove_all(boot.dataDir);
    boot.assets = STRETCHCAR_TEST_ASSETS;
    boot.stageNumber = stage;
    boot.autoplay = true;
    EXPECT_TRUE(Boot::Start(boot));
    for (int i = 0; i < frames; ++i) Engine::Runtime::Frame(1.0 / 60.0);
    EXPECT_EQ(Boot::Stop(), "");
    Engine::EventLog::SetListener(previous);
    std::filesystem::remove_all(boot.dataDir);
    return lines;
}

TEST(BootTest, ASecondRunInTheSameProcessIsTheSameRunAsTheFirst) {
    const auto first = PlayFor("first", 2, 900);
    // A run left in the middle of play: a retry queued, slow motion on, a stage file chosen, input held.
    {
        BootOptions boot;
        boot.dataDir = Folder("between");
        boot.assets = STRETCHCAR_TEST_ASSETS;
        boot.stageNumber = 5;
        boot.autoplay = true;
        ASSERT_TRUE(Boot::Start(boot));
        for (int i = 0; i < 500; ++i) Engine::Runtime::Frame(1.0 / 60.0);
        Engine::Input::Inject({Engine::InputEventType::PointerDown, {100, 100}});
        Engine::Time::setTimeScale(0.25f);
        Project::Game::GameManager::playOnLoad = true;
        Boot::Stop();
        std::filesystem::remove_all(boot.dataDir);
    }
    const auto second = PlayFor("second", 2, 900);
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "event " << i;
}

TEST(BootTest, StopHandsBackTheRunsFailureAndLeavesAFreshEngine) {
    BootOptions boot;
    boot.dataDir = Folder("fail");
    boot.assets = STRETCHCAR_TEST_ASSETS;
    boot.stageFile = Folder("fail") / "no such stage.json";
    ASSERT_TRUE(Boot::Start(boot));
    for (int i = 0; i < 10; ++i) Engine::Runtime::Frame(1.0 / 60.0);
    const std::string failure = Boot::Stop();
    EXPECT_NE(failure.find("cannot read the stage file"), std::string::npos) << failure;
    EXPECT_EQ(Engine::Application::failure(), "");
    EXPECT_EQ(Engine::Time::frameCount(), 0);
    EXPECT_EQ(Engine::Runtime::GetModule<Engine::PhysicsWorld2D>(), nullptr);
    EXPECT_TRUE(Engine::World::Get().FindAllActive<Project::Game::GameManager>().empty());
    EXPECT_EQ(Project::Game::GameManager::stageFileOverride, "");
    std::filesystem::remove_all(boot.dataDir);
}

// The modules are there before the first scene, in their written order, whatever the scene uses first.
TEST(BootTest, TheFrameLoopsModulesAreInstalledInTheirWrittenOrder) {
    BootOptions boot;
    boot.dataDir = Folder("modules");
    boot.assets = STRETCHCAR_TEST_ASSETS;
    boot.audio = true;
    boot.loadScene = false;
    ASSERT_TRUE(Boot::Start(boot));
    auto* physics = Engine::Runtime::GetModule<Engine::PhysicsWorld2D>();
    auto* render = Engine::Runtime::GetModule<Engine::RenderModule>();
    auto* ui = Engine::Runtime::GetModule<Engine::UiModule>();
    auto* audio = Engine::Runtime::GetModule<Engine::AudioModule>();
    ASSERT_TRUE(physics && render && ui && audio);
    std::vector<const Engine::EngineModule*> order;
    for (const Engine::EngineModule* m : Engine::Runtime::Modules()) order.push_back(m);
    EXPECT_EQ(order, (std::vector<const Engine::EngineModule*>{physics, render, ui, audio}));
    Boot::Stop();
    std::filesystem::remove_all(boot.dataDir);
}

}  // namespace
