// HUD benchmarks on the HUD preview scene at 750 × 1334 with the software back end: whole frames of
// the title screen (layout, draw lists and rasterising; frames per second over 600 frames), the CPU
// cost of laying out and building the HUD's draw list alone, and one coin count-down frame by frame.
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/gui/UiModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"
#include "progression/UiManager.h"
#include "ui/CounterText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace {
std::unique_ptr<RenderDevice> StartPreview() {
    World::Reset();
    Runtime::RemoveAllModules();
    Time::Reset();
    AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
    char pattern[] = "/tmp/stretchcar-bench-ui-XXXXXX";
    if (mkdtemp(pattern)) Application::SetPersistentDataPath(pattern);
    Tavik::TavikStorageManager::Reset();
    Project::Game::GameDataManager::ClearCache();
    auto device = RenderDevice::CreateHeadless(750, 1334);
    World::Get().CreateScene("Bench");
    World::Get().LoadScene("HudPreview");
    for (int i = 0; i < 10; ++i) Runtime::Frame(1.0 / 60.0);  // load, wire and warm the caches
    return device;
}
void Stop() {
    World::Reset();
    Runtime::RemoveAllModules();
}
}  // namespace

static void BM_HudTitleFramesSoftware(benchmark::State& state) {
    auto device = StartPreview();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) Runtime::Frame(1.0 / 60.0);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["fps"] = 600.0 / s;
        state.counters["ms_per_frame"] = s * 1000.0 / 600.0;
    }
    Stop();
}
BENCHMARK(BM_HudTitleFramesSoftware)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_HudBuildDrawListOnly(benchmark::State& state) {
    auto device = StartPreview();
    auto* ui = Runtime::GetModule<UiModule>();
    if (!ui) {
        state.SkipWithError("the preview did not start the GUI module");
        return;
    }
    for (auto _ : state) ui->BuildOnly();
    state.counters["triangles"] = static_cast<double>(ui->lastTriangles());
    Stop();
}
BENCHMARK(BM_HudBuildDrawListOnly)->Unit(benchmark::kMicrosecond);

// A coin count-down of 0.5 s: every frame re-writes the counter's text, so the text is rasterised anew.
static void BM_HudCoinCountDownFrames(benchmark::State& state) {
    auto device = StartPreview();
    auto* hud = World::Get().FindFirstActive<Project::Game::UiManager>();
    if (!hud || !hud->CoinCounter()) {
        state.SkipWithError("no HUD coin counter in the preview");
        return;
    }
    for (auto _ : state) {
        hud->CoinCounter()->SetValue(999999999);
        hud->CoinCounter()->AddValueWithAnime(-123456789, 0.5f);
        for (int i = 0; i < 30; ++i) Runtime::Frame(1.0 / 60.0);
    }
    state.counters["frames"] = benchmark::Counter(30.0 * static_cast<double>(state.iterations()));
    Stop();
}
BENCHMARK(BM_HudCoinCountDownFrames)->Unit(benchmark::kMillisecond);
