// Rendering benchmarks on the gallery scene at 750 × 1334 with the software back end: whole frames
// (simulation, draw-list building and rasterising; frames per second over 600 frames), and the
// CPU cost of building and projecting the draw lists alone (cameras and canvases, no drawing).
#include "BenchSupport.h"
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/gui/UiModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>


using namespace Engine;

namespace {
std::unique_ptr<RenderDevice> StartGallery() {
    BenchSupport::FreshEngine();
    auto device = RenderDevice::CreateHeadless(750, 1334);
    World::Get().CreateScene("Bench");
    World::Get().LoadScene("Gallery");
    for (int i = 0; i < 10; ++i) Runtime::Frame(1.0 / 60.0);  // load and warm the caches
    return device;
}
void Stop() { BenchSupport::StopEngine(); }
}  // namespace

static void BM_GalleryFramesSoftware(benchmark::State& state) {
    auto device = StartGallery();
    BenchSupport::TimeWholeFrames(state, 600);
    Stop();
}
BENCHMARK(BM_GalleryFramesSoftware)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_GalleryBuildDrawListsOnly(benchmark::State& state) {
    auto device = StartGallery();
    auto* world = Runtime::GetModule<RenderModule>();
    auto* ui = Runtime::GetModule<UiModule>();
    if (!world || !ui) {
        state.SkipWithError("the gallery did not start its render modules");
        return;
    }
    size_t triangles = 0;
    for (auto _ : state) {
        world->BuildOnly();
        ui->BuildOnly();
        triangles = world->lastFrame().triangles + ui->lastTriangles();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    Stop();
}
BENCHMARK(BM_GalleryBuildDrawListsOnly)->Unit(benchmark::kMicrosecond);
