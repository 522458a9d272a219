// BenchSupport: the set-up the benchmarks share: a fresh engine, a fresh save folder (gone when the
// benchmark ends), the game started as the executable starts it, and whole frames timed as frames per
// second.
#pragma once
#include "engine/app/Application.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "flow/Boot.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

// No scenes, no modules, clocks and input as at start-up.
inline void FreshEngine() { Engine::ResetAll(); }

inline void StopEngine() { Engine::ResetAll(); }

// The save folders this process's benchmarks used, removed as the process ends (after the game's own
// objects, made after the first folder was handed out, have gone and written what they write).
struct SaveFolders {
    std::vector<std::filesystem::path> used;
    ~SaveFolders() {
        std::error_code ec;
        for (const auto& dir : used) std::filesystem::remove_all(dir, ec);
    }
    static SaveFolders& Get() {
        static SaveFolders folders;
        return folders;
    }
};

// The folder of this process's saves for the benchmark `tag`, emptied; removed when the process ends.
inline std::filesystem::path FreshSaveFolder(const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() / ("stretchcar-bench-" + tag + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    auto& used = SaveFolders::Get().used;
    if (std::find(used.begin(), used.end(), dir) == used.end()) used.push_back(dir);
    return dir;
}

// The shipped assets and an empty save folder of this process (named after `tag`); no cached record.
inline void FreshSaves(const std::string& tag) {
    Engine::AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
    Engine::Application::SetPersistentDataPath(FreshSaveFolder(tag));
    Tavik::TavikStorageManager::Reset();
    Project::Game::GameDataManager::ClearCache();
}

// The game started as the executable starts it (Boot), on the shipped assets and an empty save folder
// named after `tag`; BootOptions give the screen, the stage and the bot. StopGame ends it.
inline bool StartGame(const std::string& tag, Project::Game::BootOptions boot = {}) {
    boot.assets = STRETCHCAR_BENCH_ASSETS;
    boot.dataDir = FreshSaveFolder(tag);
    return Project::Game::Boot::Start(boot);
}

inline void StopGame() { Project::Game::Boot::Stop(); }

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
