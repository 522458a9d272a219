// Frame-loop and timer costs: the engine's per-frame overhead against a plain loop of the same calls.
#include "BenchSupport.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Empty : Engine::Component {
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
    void FixedUpdate() override { benchmark::ClobberMemory(); }
};

void FreshWorld() {
    BenchSupport::FreshEngine();
    Engine::World::Get().CreateScene("Bench");
}

// 1,000 objects × 3 components through the whole frame loop (one physics step per frame).
void BM_FrameLoop1000x3(benchmark::State& state) {
    FreshWorld();
    Engine::Time::setFixedDeltaTime(1.0f / 60.0f);
    for (int i = 0; i < 1000; ++i) {
        auto* go = Engine::GameObject::Create("o");
        for (int k = 0; k < 3; ++k) go->AddComponent<Empty>();
    }
    for (auto _ : state) Engine::Runtime::Frame(1.0 / 60.0);
    BenchSupport::StopEngine();
}
BENCHMARK(BM_FrameLoop1000x3);

// The floor: the same 9,000 virtual calls from a plain vector.
void BM_PlainLoop1000x3(benchmark::State& state) {
    std::vector<std::unique_ptr<Engine::Component>> owned;
    std::vector<Engine::Component*> list;
    for (int i = 0; i < 3000; ++i) {
        owned.push_back(std::make_unique<Empty>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (auto* c : list) c->FixedUpdate();
        for (auto* c : list) c->Update();
        for (auto* c : list) c->LateUpdate();
    }
}
BENCHMARK(BM_PlainLoop1000x3);

// 10,000 running timers (lerps) advanced by one frame.
void BM_TenThousandTimersOneFrame(benchmark::State& state) {
    FreshWorld();
    auto* owner = Engine::GameObject::Create("owner")->AddComponent<Empty>();
    float sink = 0;
    for (int i = 0; i < 10000; ++i)
        MyLib::BehaviourTimers::CallLerp(owner, 1e9f, [&sink](float v) { sink += v; });
    for (auto _ : state) Engine::Scheduler::ResumeFrame();
    benchmark::DoNotOptimize(sink);
    BenchSupport::StopEngine();
}
BENCHMARK(BM_TenThousandTimersOneFrame)->Unit(benchmark::kMicrosecond);

// Headless start as the executable's (Boot): device, start-up object, the Main scene, up to the end of
// the first frame.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    Project::Game::BootOptions boot;
    boot.display = Project::Game::BootOptions::Display::Headless;
    for (auto _ : state) {
        BenchSupport::StartGame("start", boot);
        Engine::Runtime::Frame(1.0 / 60.0);
        BenchSupport::StopGame();
    }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Loading a stage of N empty objects under one root, then N coins (two objects each, from their
// template): time grows in proportion to N (the library's parser with a callback used to take time in
// the square of the count: 10^5 children took seconds, 10^6 did not load in minutes).
std::string WideStage(int64_t n, const char* entry) {
    std::string text = R"({"name":"Stage","children":[)";
    for (int64_t i = 0; i < n; ++i) {
        if (i) text += ',';
        text += entry;
    }
    return text + "]}";
}

void LoadStage(benchmark::State& state, const char* entry) {
    FreshWorld();
    Engine::AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
    const std::string text = WideStage(state.range(0), entry);
    for (auto _ : state) {
        Engine::GameObject* go = Engine::TemplateLoader::InstantiateText(text, "Wide.json");
        if (!go) state.SkipWithError("the stage did not load");
        state.PauseTiming();
        Engine::World::DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
void BM_LoadEmptyChildren(benchmark::State& state) { LoadStage(state, R"({"name":"c"})"); }
BENCHMARK(BM_LoadEmptyChildren)->RangeMultiplier(4)->Range(1 << 12, 1 << 17)->Complexity()->Unit(benchmark::kMillisecond);
void BM_LoadCoins(benchmark::State& state) { LoadStage(state, R"({"template":"Stages/Parts/Coin.json","position":[3,2,0]})"); }
BENCHMARK(BM_LoadCoins)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity()->Unit(benchmark::kMillisecond);
}  // namespace
