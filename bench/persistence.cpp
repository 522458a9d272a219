// Saves and loads of a typical player record: SaveGameData with both copies written durably (the
// main file flushed and renamed, the preferences store synchronised), the same save without the
// flushes, one durable atomic replace of a 1 KB file (the floor of a durable save), the save string
// alone, and the first load of a launch (main file, backup copy, two decryptions and the XML reading).
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using Project::Game::GameDataManager;
using Tavik::TavikStorageManager;

namespace {
// A fresh data folder with a player some forty stages in.
struct Player {
    std::filesystem::path dir;
    Player() {
        char pattern[] = "/tmp/stretchcar-bench-XXXXXX";
        dir = mkdtemp(pattern);
        Engine::Application::SetPersistentDataPath(dir);
        TavikStorageManager::Reset();
        GameDataManager::ClearCache();
        auto& d = GameDataManager::GameData();
        d.stage = 41;
        d.coin = 1234;
        d.upgradePower = 17;
        d.upgradeIncome = 15;
        d.skinProgress = 60;
        for (int id : {2, 3, 4, 5, 6, 9, 11}) d.AddSkin(id);
        d.ChangeSkin(6);
        TavikStorageManager::Save(Tavik::TavikStorageFilename::Settings_Data, "VolumeBGM", 0.8f);
        GameDataManager::SaveGameData();
    }
    ~Player() {
        TavikStorageManager::Reset();
        GameDataManager::ClearCache();
        Engine::Application::SetPersistentDataPath(dir / "closed");
        std::filesystem::remove_all(dir);
    }
};

void SetDurable(bool durable) {
    Tavik::AtomicFile::SetDurable(durable);
    Engine::Application::PlayerPrefs().SetDurable(durable);
}

void BM_SaveGameData_Durable(benchmark::State& state) {
    Player player;
    SetDurable(true);
    for (auto _ : state) {
        GameDataManager::GameData().coin += 1;
        GameDataManager::SaveGameData();
    }
}
BENCHMARK(BM_SaveGameData_Durable)->Unit(benchmark::kMillisecond);

void BM_SaveGameData_NoFlush(benchmark::State& state) {
    Player player;
    SetDurable(false);
    for (auto _ : state) {
        GameDataManager::GameData().coin += 1;
        GameDataManager::SaveGameData();
    }
    SetDurable(true);
}
BENCHMARK(BM_SaveGameData_NoFlush)->Unit(benchmark::kMillisecond);

// The floor a durable save is measured against: one atomic replace of a 1 KB file, flushed (the
// file's contents, then the folder entry of the rename).
void BM_AtomicReplace1KB_Durable(benchmark::State& state) {
    Player player;
    SetDurable(true);
    const std::string content(1024, 'x');
    const auto path = player.dir / "floor.bin";
    for (auto _ : state) Tavik::AtomicFile::Write(path, content);
}
BENCHMARK(BM_AtomicReplace1KB_Durable)->Unit(benchmark::kMillisecond);

void BM_GameDataToString(benchmark::State& state) {
    Player player;
    for (auto _ : state) benchmark::DoNotOptimize(GameDataManager::GameDataToString(GameDataManager::GameData()));
}
BENCHMARK(BM_GameDataToString)->Unit(benchmark::kMicrosecond);

void BM_FirstLoad(benchmark::State& state) {
    Player player;
    for (auto _ : state) {
        TavikStorageManager::Reset();
        GameDataManager::ClearCache();
        benchmark::DoNotOptimize(GameDataManager::GameData().stage);
    }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

// The same with the preferences store opened anew, as at a real launch.
void BM_FirstLoad_OpeningTheStore(benchmark::State& state) {
    Player player;
    for (auto _ : state) {
        Engine::Application::SetPersistentDataPath(player.dir);
        TavikStorageManager::Reset();
        GameDataManager::ClearCache();
        benchmark::DoNotOptimize(GameDataManager::GameData().stage);
    }
}
BENCHMARK(BM_FirstLoad_OpeningTheStore)->Unit(benchmark::kMillisecond);
}  // namespace
