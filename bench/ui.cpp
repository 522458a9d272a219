// HUD benchmarks on the HUD preview scene at 750 × 1334 with the software back end: whole frames of
// the title screen (layout, draw lists and rasterising; frames per second over 600 frames), the CPU
// cost of laying out and building the HUD's draw list alone, and one coin count-down frame by frame.
#include "BenchSupport.h"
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


using namespace Engine;

namespace {
std::unique_ptr<RenderDevice> StartPreview() {
    BenchSupport::FreshEngine();
    BenchSupport::FreshSaves("ui");
    auto device = RenderDevice::CreateHeadless(750, 1334);
    World::Get().CreateScene("Bench");
    World::Get().LoadScene("HudPreview");
    for (int i = 0; i < 10; ++i) Runtime::Frame(1.0 / 60.0);  // load, wire and warm the caches
    return device;
}
void Stop() { BenchSupport::StopEngine(); }
}  // namespace

static void BM_HudTitleFramesSoftware(benchmark::State& state) {
    auto device = StartPreview();
    BenchSupport::TimeWholeFrames(state, 600);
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
