// Rendering benchmarks on the gallery scene at 750 × 1334 with the software back end: whole frames
// (simulation, draw-list building and rasterising; frames per second over 600 frames), and the
// CPU cost of building and projecting the draw lists alone (cameras and canvases, no drawing); the
// same on the busiest stage's play (its draw lists beside their 60 µs target, and its frames on a
// software screen of a phone's and of a big phone's size).
#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/gui/UiModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SoftRaster.h"
#include "engine/time/Time.h"
#include "flow/Boot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

namespace {
// The busiest stage (the last one: belts, lava, saws) played by the bot on a fresh save, on a headless
// software screen of `width` × `height` that keeps its frames as a window does (so frames are drawn
// only where they changed and hidden rows and spans are left out), until its play is well under way.
// Started as the executable starts the game (Boot): a fresh save at stage 12 and the bot. Null when
// the game did not start.
RenderDevice* StartBusiestStage(int width, int height) {
    Project::Game::BootOptions boot;
    boot.display = Project::Game::BootOptions::Display::Headless;
    boot.width = width;
    boot.height = height;
    boot.drawAllFrames = true;
    boot.stageNumber = 12;
    boot.autoplay = true;
    if (!BenchSupport::StartGame("render", boot)) return nullptr;
    RenderDevice* device = Project::Game::Boot::Device();
    device->SetRetainedFrames(true);
    for (int i = 0; i < 900; ++i) Runtime::Frame(1.0 / 60.0);
    return device;
}
}  // namespace

// The draw lists of the busiest stage's play at 450 × 800: every camera's and canvas's built and
// projected, nothing drawn. Target: 60 µs (target_us beside the time).
static void BM_BusiestStageDrawListsOnly(benchmark::State& state) {
    if (!StartBusiestStage(450, 800)) {
        state.SkipWithError("the game did not start");
        return;
    }
    auto* world = Runtime::GetModule<RenderModule>();
    auto* ui = Runtime::GetModule<UiModule>();
    if (!world || !ui) {
        state.SkipWithError("the stage did not start its render modules");
        BenchSupport::StopGame();
        return;
    }
    for (auto _ : state) {
        world->BuildOnly();
        ui->BuildOnly();
    }
    state.counters["target_us"] = 60;
    state.counters["renderers_looked_at"] = static_cast<double>(world->lastFrame().looked);
    state.counters["renderers_culled"] = static_cast<double>(world->lastFrame().culled);
    state.counters["triangles"] = static_cast<double>(world->lastFrame().triangles + ui->lastTriangles());
    BenchSupport::StopGame();
}
BENCHMARK(BM_BusiestStageDrawListsOnly)->Unit(benchmark::kMicrosecond);

// Whole frames of the busiest stage's play, rasterised, on a software screen of 450 × 800 (arg 0) or
// 1080 × 1920 (arg 1) that keeps its frames: what the window's CPU share is made of, without the
// window system.
static void BM_BusiestStageFramesSoftware(benchmark::State& state) {
    const bool big = state.range(0) == 1;
    if (!StartBusiestStage(big ? 1080 : 450, big ? 1920 : 800)) {
        state.SkipWithError("the game did not start");
        return;
    }
    BenchSupport::TimeWholeFrames(state, 300);
    BenchSupport::StopGame();
}
BENCHMARK(BM_BusiestStageFramesSoftware)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The untextured triangles of one frame of the busiest stage's play on a software screen of 450 × 800
// (arg 0) or 1080 × 1920 (arg 1), filled again and again into a surface of that size, leaving out the
// rows later opaque fills overwrite as the device does (pictures and clips aside): the fill's own
// cost (rows set up, spans, gradients, blends) on the game's own shapes. Repeated: the fastest round
// is the figure least disturbed by other work on the machine.
static void BM_BusiestStageTriangleFill(benchmark::State& state) {
    const bool big = state.range(0) == 1;
    RenderDevice* device = StartBusiestStage(big ? 1080 : 450, big ? 1920 : 800);
    if (!device) {
        state.SkipWithError("the game did not start");
        return;
    }
    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    device->SetGeometryTap([&](SDL_Texture* texture, const std::vector<SDL_Vertex>& v, const std::vector<int>* idx) {
        if (!texture) batches.push_back({v, idx ? *idx : std::vector<int>{}});
    });
    Runtime::Frame(1.0 / 60.0);
    device->SetGeometryTap(nullptr);
    const int w = device->width(), h = device->height();
    BenchSupport::StopGame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SoftRaster::Target target;
    if (!surface || !SoftRaster::TargetFor(surface, nullptr, target)) {
        state.SkipWithError("no surface");
        return;
    }
    // Numbered from 1, a number per triangle; the cover is found from the last batch to the first.
    std::vector<uint32_t> first;
    uint32_t triangles = 0;
    for (const Batch& b : batches) {
        first.push_back(triangles + 1);
        triangles += static_cast<uint32_t>(std::max<size_t>(1, (b.indices.empty() ? b.vertices.size() : b.indices.size()) / 3));
    }
    auto fill = [&](const Batch& b, const SoftRaster::RowCover* cover, uint32_t number) {
        SoftRaster::FillTriangles(target, b.vertices.data(), static_cast<int>(b.vertices.size()),
                                  b.indices.empty() ? nullptr : b.indices.data(), static_cast<int>(b.indices.size()), true, cover,
                                  number);
    };
    SoftRaster::RowCover cover;
    for (auto _ : state) {
        cover.Reset(w, h);
        for (size_t i = batches.size(); i-- > 0;) {
            const Batch& b = batches[i];
            cover.AddBackwards(target, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.empty() ? nullptr : b.indices.data(), static_cast<int>(b.indices.size()), first[i]);
        }
        for (size_t i = 0; i < batches.size(); ++i) fill(batches[i], &cover, first[i]);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["rows_hidden"] = static_cast<double>(cover.CoveredRows());
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BusiestStageTriangleFill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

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

// Pictures on a 450 × 800 software screen, as the HUD draws them over a stage: a see-through panel
// scaled from a smaller picture, six icons scaled down, ten coins at their size, and three tinted
// text labels of glyph rectangles from an atlas (textured triangle pairs, as the draw lists give
// them). Arg 0: SDL's blits; 1: the game's.
static void BM_SoftwarePictureBlits(benchmark::State& state) {
    SDL_Init(SDL_INIT_EVENTS);
    auto device = RenderDevice::CreateHeadless(450, 800);
    device->SetOwnPictureBlits(state.range(0) == 1);
    // Pictures with soft edges: opaque inside, see-through towards the border, clear corners.
    auto picture = [](int w, int h, Color c) {
        auto t = std::make_unique<Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                const float a = std::clamp((1.2f - std::sqrt(dx * dx + dy * dy)) * 3, 0.0f, 1.0f);
                t->SetPixel(x, y, Color(c.r * (0.8f + 0.2f * dx), c.g, c.b, a * c.a));
            }
        t->Apply();
        return t;
    };
    auto panel = picture(200, 150, Color(0.1f, 0.15f, 0.3f, 0.85f));
    auto icon = picture(96, 96, Color(1, 0.8f, 0.2f, 1));
    auto coin = picture(32, 32, Color(1, 0.85f, 0.1f, 1));
    auto atlas = picture(256, 256, Color(1, 1, 1, 1));
    SDL_Texture* glyphs = atlas->DeviceTexture(device->renderer());
    std::vector<SDL_Vertex> text;
    std::vector<int> textIndices;
    for (int label = 0; label < 3; ++label) {
        const SDL_Color tint = label == 0 ? SDL_Color{255, 255, 255, 255} : SDL_Color{255, 230, 120, 230};
        for (int k = 0; k < 14; ++k) {
            const float x = 30.0f + static_cast<float>(k) * 15.5f, y = 40.0f + static_cast<float>(label) * 60, w = 14, h = 22;
            const float u = static_cast<float>(k % 16) / 16, v = static_cast<float>(k / 16) / 16;
            const int base = static_cast<int>(text.size());
            text.push_back({{x, y}, tint, {u, v}});
            text.push_back({{x + w, y}, tint, {u + 1.0f / 16, v}});
            text.push_back({{x + w, y + h}, tint, {u + 1.0f / 16, v + 1.0f / 16}});
            text.push_back({{x, y + h}, tint, {u, v + 1.0f / 16}});
            for (int i : {0, 1, 2, 0, 2, 3}) textIndices.push_back(base + i);
        }
    }
    for (auto _ : state) {
        device->DrawTexture(*panel, 25, 420, 400, 300, Color(1, 1, 1, 0.9f));
        for (int i = 0; i < 6; ++i) device->DrawTexture(*icon, 30.0f + static_cast<float>(i) * 66, 730, 48, 48, Color::White());
        for (int i = 0; i < 10; ++i) device->DrawTexture(*coin, 20.0f + static_cast<float>(i) * 40, 250, 32, 32, Color::White());
        device->UseVertices(text);
        device->DrawIndexed(glyphs, textIndices.data(), static_cast<int>(textIndices.size()));
        SDL_RenderFlush(device->renderer());  // SDL queues its draws: have them done
    }
    device.reset();
}
BENCHMARK(BM_SoftwarePictureBlits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
