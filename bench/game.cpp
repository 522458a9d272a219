// Costs of the game scene: one frame of the busiest stage (logic and physics; then with the draw lists
// built), the same with its gimmicks many times over, and the whole headless autoplay of every stage
// without rasterising, in frames per second.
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
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>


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

// The busiest stage with each gimmick (belt, lava, saw, slow and power areas, coins) there `copies`
// times: the copies hang in rows below the course, out of the car's way and out of view. Refs inside a
// copy point to the copy.
std::string StageWithGimmicks(int copies) {
    using nlohmann::json;
    std::ifstream in(std::string(STRETCHCAR_BENCH_ASSETS) + "/Stages/Stage12.json");
    json stage = json::parse(in);
    const auto isGimmick = [](const json& o) {
        const std::string name = o.value("name", "");
        for (const char* kind : {"Belt", "Lava", "Saw", "SlowArea", "PowerArea", "Coin"})
            if (name.rfind(kind, 0) == 0) return true;
        return false;
    };
    std::vector<json> gimmicks;
    for (const json& child : stage["children"])
        if (isGimmick(child)) gimmicks.push_back(child);
    for (int k = 1; k < copies; ++k)
        for (json copy : gimmicks) {
            const std::string from = copy["name"].get<std::string>(), to = from + "_" + std::to_string(k);
            copy["name"] = to;
            copy["position"][1] = copy["position"][1].get<float>() - 12.0f * static_cast<float>(k);
            std::function<void(json&)> retarget = [&](json& j) {
                if (j.is_object()) {
                    if (auto r = j.find("ref"); r != j.end() && r->is_string()) {
                        const std::string ref = *r;
                        if (ref == from || ref.rfind(from + "/", 0) == 0) *r = to + ref.substr(from.size());
                    }
                    for (auto& [key, value] : j.items()) retarget(value);
                } else if (j.is_array()) {
                    for (auto& value : j) retarget(value);
                }
            };
            retarget(copy);
            stage["children"].push_back(copy);
        }
    const auto path = std::filesystem::temp_directory_path() /
                      ("stretchcar-bench-gimmicks-" + std::to_string(copies) + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << stage.dump();
    return path.string();
}

// One frame of play on the busiest stage with its gimmicks `range(0)` times over: near linear means the
// hundredfold stage costs at most 20 times the stage itself.
void BM_BusiestStageGimmicksTimes(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const std::string file = StageWithGimmicks(copies);
    GameManager::stageFileOverride = file;
    ToBusiestPlay();
    for (auto _ : state) Engine::Runtime::Frame(1.0 / 60.0);
    Engine::World::Reset();
    GameManager::stageFileOverride.clear();
    std::filesystem::remove(file);
}
BENCHMARK(BM_BusiestStageGimmicksTimes)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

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
