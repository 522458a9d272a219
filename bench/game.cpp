// Costs of the game scene: one frame of the busiest stage (logic and physics; then with the draw lists
// built), and the whole headless autoplay of every stage without rasterising, in frames per second.
#include "BenchSupport.h"
#include "device/PublisherSdk.h"
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"
#include "flow/Autoplay.h"
#include "flow/GameManager.h"
#include "flow/InitializeRuntimeSettings.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <benchmark/benchmark.h>

#include <SDL.h>


namespace {

using Project::Game::GameDataManager;
using Project::Game::GameManager;
using Project::Game::GameState;

// A fresh run at `stage` with the bot playing, in a data folder of its own.
void StartGame(int stage) {
    BenchSupport::FreshEngine();
    BenchSupport::FreshSaves("game");
    Project::Game::PublisherSdk::Reset();
    auto& data = GameDataManager::GameData();
    data = GameDataManager::CreateData();
    data.stage = stage;
    Project::Common::InitializeRuntimeSettings::Initialize();
    auto* bot = Engine::GameObject::Create("Autoplay");
    bot->AddComponent<Project::Game::Autoplay>();
    Engine::World::Get().DontDestroyOnLoad(bot);
    Engine::World::Get().LoadScene("Main");
}

// Plays the busiest stage (the last one: belts, lava, saws) until its play is well under way.
void ToBusiestPlay() {
    StartGame(12);
    for (int i = 0; i < 900; ++i) Engine::Runtime::Frame(1.0 / 60.0);
}

void BM_BusiestStageFrameLogicAndPhysics(benchmark::State& state) {
    ToBusiestPlay();
    for (auto _ : state) Engine::Runtime::Frame(1.0 / 60.0);
    Engine::World::Reset();
}
BENCHMARK(BM_BusiestStageFrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_BusiestStageFrameWithDrawLists(benchmark::State& state) {
    SDL_Init(SDL_INIT_EVENTS);
    auto device = Engine::RenderDevice::CreateHeadless(750, 1334);
    Engine::Runtime::SetRasterizeUncapturedFrames(false);
    ToBusiestPlay();
    for (auto _ : state) {
        Engine::Runtime::Frame(1.0 / 60.0);
        Engine::RenderModule::Ensure().BuildOnly();
    }
    Engine::World::Reset();
    Engine::Runtime::SetRasterizeUncapturedFrames(true);
}
BENCHMARK(BM_BusiestStageFrameWithDrawLists)->Unit(benchmark::kMicrosecond);

// The whole autoplay from stage 1 until the twelfth stage is cleared, without rasterising.
void BM_AutoplayAllStages(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        StartGame(1);
        int64_t n = 0;
        while (GameDataManager::GameData().stage <= 12 && n < 60000) {
            Engine::Runtime::Frame(1.0 / 60.0);
            ++n;
        }
        frames += n;
        state.counters["stages_left"] = 13 - GameDataManager::GameData().stage;
        Engine::World::Reset();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayAllStages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
