// BenchSupport: the set-up the benchmarks share: a fresh engine, a fresh save folder, and whole frames
// timed as frames per second.
#pragma once
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace BenchSupport {

// No scenes, no modules, clocks and input as at start-up.
inline void FreshEngine() {
    Engine::World::Reset();
    Engine::Runtime::RemoveAllModules();
    Engine::Time::Reset();
    Engine::Runtime::ResetAccumulator();
    Engine::Input::Reset();
}

inline void StopEngine() {
    Engine::World::Reset();
    Engine::Runtime::RemoveAllModules();
}

// The shipped assets and an empty save folder of this process (named after `tag`); no cached record.
inline void FreshSaves(const std::string& tag) {
    Engine::AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
    const auto dir = std::filesystem::temp_directory_path() / ("stretchcar-bench-" + tag + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Engine::Application::SetPersistentDataPath(dir);
    Tavik::TavikStorageManager::Reset();
    Project::Game::GameDataManager::ClearCache();
}

// Runs `frames` whole frames of 1/60 s per iteration and reports fps and ms_per_frame.
inline void TimeWholeFrames(benchmark::State& state, int frames) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Engine::Runtime::Frame(1.0 / 60.0);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["fps"] = frames / s;
        state.counters["ms_per_frame"] = s * 1000.0 / frames;
    }
}

}  // namespace BenchSupport
