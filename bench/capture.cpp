// Screen captures: a 450 × 800 frame of the game scene read from the renderer and written as a PNG
// file (the capture the screenshot routine and F12 make), and the PNG encoding alone.
#include "BenchSupport.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"

#include <benchmark/benchmark.h>


namespace {

// The game's title screen at stage 3, drawn at 450 × 800 (the window's default size).
Engine::RenderDevice* StartGame() {
    Project::Game::BootOptions boot;
    boot.display = Project::Game::BootOptions::Display::Headless;
    boot.width = 450;
    boot.height = 800;
    boot.drawAllFrames = true;
    BenchSupport::StartGame("capture", boot);
    for (int i = 0; i < 120; ++i) Engine::Runtime::Frame(1.0 / 60.0);
    return Project::Game::Boot::Device();
}

void BM_Capture450x800ReadAndWritePng(benchmark::State& state) {
    auto device = StartGame();
    const auto path = Engine::Application::persistentDataPath() / "ScreenShot.png";
    size_t bytes = 0;
    for (auto _ : state) {
        const auto pixels = device->ReadPixels();
        if (!Engine::PngFile::Write(path, pixels.data(), device->width(), device->height())) {
            state.SkipWithError("the capture could not be written");
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    state.counters["png_kib"] = static_cast<double>(bytes) / 1024.0;
    BenchSupport::StopGame();
}
BENCHMARK(BM_Capture450x800ReadAndWritePng)->Unit(benchmark::kMillisecond);

void BM_Encode450x800Png(benchmark::State& state) {
    auto device = StartGame();
    const auto pixels = device->ReadPixels();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::PngFile::Encode(pixels.data(), 450, 800));
    BenchSupport::StopGame();
}
BENCHMARK(BM_Encode450x800Png)->Unit(benchmark::kMillisecond);

}  // namespace
