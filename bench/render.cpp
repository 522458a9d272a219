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

#include <cmath>
#include <vector>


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

// Untextured triangles on a 450 × 800 software screen, as a stage's backdrop and panels make them: a
// sky gradient over the whole screen, twelve hills of vertical gradients, twenty soft blended
// discs (clouds), and a see-through panel of forty triangles. Arg 0: SDL's own fill; 1: the game's.
static void BM_SoftwareTriangleFill(benchmark::State& state) {
    SDL_Init(SDL_INIT_EVENTS);
    auto device = RenderDevice::CreateHeadless(450, 800);
    device->SetOwnTriangleFill(state.range(0) == 1);
    std::vector<SDL_Vertex> v;
    auto vertex = [&](float x, float y, SDL_Color c) { v.push_back({{x, y}, c, {0, 0}}); };
    auto quad = [&](float x0, float y0, float x1, float y1, SDL_Color top, SDL_Color bottom) {
        vertex(x0, y0, top), vertex(x1, y0, top), vertex(x1, y1, bottom);
        vertex(x0, y0, top), vertex(x1, y1, bottom), vertex(x0, y1, bottom);
    };
    quad(0, 0, 450, 800, {40, 60, 140, 255}, {240, 170, 120, 255});
    for (int i = 0; i < 12; ++i) quad(i * 40.0f - 20, 380 + (i % 3) * 25.0f, i * 40.0f + 60, 800, {120, 90, 70, 255}, {60, 40, 30, 255});
    for (int i = 0; i < 20; ++i) {
        const float cx = 20.0f + static_cast<float>(i % 5) * 95, cy = 80.0f + static_cast<float>(i / 5) * 60, r = 40;
        for (int k = 0; k < 20; ++k) {
            const float a0 = static_cast<float>(k) * 0.31416f, a1 = static_cast<float>(k + 1) * 0.31416f;
            vertex(cx, cy, {255, 255, 255, 200});
            vertex(cx + r * std::cos(a0), cy + r * 0.7f * std::sin(a0), {230, 230, 255, 0});
            vertex(cx + r * std::cos(a1), cy + r * 0.7f * std::sin(a1), {230, 230, 255, 0});
        }
    }
    for (int k = 0; k < 40; ++k) {
        const float a0 = static_cast<float>(k) * 0.15708f, a1 = static_cast<float>(k + 1) * 0.15708f;
        vertex(225, 670, {20, 30, 60, 200});
        vertex(225 + 215 * std::cos(a0), 670 + 115 * std::sin(a0), {30, 40, 80, 170});
        vertex(225 + 215 * std::cos(a1), 670 + 115 * std::sin(a1), {30, 40, 80, 170});
    }
    for (auto _ : state) {
        device->DrawGeometry(nullptr, v);
        SDL_RenderFlush(device->renderer());  // SDL queues its draws: have them done
    }
    state.counters["triangles"] = static_cast<double>(v.size() / 3);
    device.reset();
}
BENCHMARK(BM_SoftwareTriangleFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
