// Frame-loop and timer costs: the engine's per-frame overhead against a plain loop of the same calls.
#include "BenchSupport.h"
#include "common/BehaviourTimers.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "flow/InitializeRuntimeSettings.h"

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
    Engine::World::Reset();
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
    Engine::World::Reset();
}
BENCHMARK(BM_TenThousandTimersOneFrame)->Unit(benchmark::kMicrosecond);

// Headless start: device, start-up object, the Main scene, up to the end of the first frame.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    Engine::AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
    for (auto _ : state) {
        FreshWorld();
        auto device = Engine::RenderDevice::CreateHeadless(450, 800);
        Project::Common::InitializeRuntimeSettings::Initialize();
        Engine::World::Get().LoadScene("Main");
        Engine::Runtime::Frame(1.0 / 60.0);
        Engine::World::Reset();
    }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
