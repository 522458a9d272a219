// Skin dialog benchmarks on the real game scene at 750 × 1334 with the headless back end, frames not
// rasterised: the wall time from the HUD's skin button to the first frame the dialog takes input
// (scene load, grid and model set-up, then the open animation's frames on the 1/60 s clock), and one
// frame while a finger drags the skin grid.
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "persistence/GameDataManager.h"
#include "persistence/TavikStorageManager.h"
#include "progression/HudLinks.h"
#include "progression/SkinDialog.h"
#include "progression/UiManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Engine;
using Project::Game::SkinDialog;

namespace {
constexpr double kFrame = 1.0 / 60.0;

void StartGame() {
    Project::Game::BootOptions boot;
    boot.display = Project::Game::BootOptions::Display::Headless;  // draws only the frames it captures
    boot.width = 750;
    boot.height = 1334;
    BenchSupport::StartGame("skin", boot);
    for (int i = 0; i < 60; ++i) Runtime::Frame(kFrame);  // load, fade in, title screen
}

void Stop() { BenchSupport::StopGame(); }

bool DialogTakesInput() {
    SkinDialog* dialog = World::Get().FindFirstActive<SkinDialog>();
    EventSystem* events = World::Get().FindFirstActive<EventSystem>();
    return dialog && !dialog->IsAnimating() && events && events->enabled();
}

// Opens the dialog through the HUD and runs frames until it takes input; the frames run.
int OpenDialog() {
    Project::Game::UiManager* ui = Project::Game::HudLinks::Ui();
    if (ui) ui->OnClickSkinButton();
    int frames = 0;
    do {
        Runtime::Frame(kFrame);
        ++frames;
    } while (!DialogTakesInput() && frames < 600);
    return frames;
}

void CloseDialog() {
    if (SkinDialog* dialog = World::Get().FindFirstActive<SkinDialog>()) dialog->OnClickCloseButton();
    for (int i = 0; i < 40; ++i) Runtime::Frame(kFrame);
}
}  // namespace

static void BM_SkinDialogOpenToInteractive(benchmark::State& state) {
    StartGame();
    int frames = 0;
    double firstFrameMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Project::Game::UiManager* ui = Project::Game::HudLinks::Ui();
        if (ui) ui->OnClickSkinButton();
        // The frame that loads and sets the dialog up.
        Runtime::Frame(kFrame);
        Runtime::Frame(kFrame);
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames = 2;
        while (!DialogTakesInput() && frames < 600) {
            Runtime::Frame(kFrame);
            ++frames;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.counters["ms_to_interactive"] = ms;
        state.counters["ms_first_two_frames"] = firstFrameMs;
        state.counters["frames_to_interactive"] = frames;
        state.PauseTiming();
        CloseDialog();
        state.ResumeTiming();
    }
    Stop();
}
BENCHMARK(BM_SkinDialogOpenToInteractive)->Iterations(5)->Unit(benchmark::kMillisecond);

static void BM_SkinDialogDragFrame(benchmark::State& state) {
    StartGame();
    OpenDialog();
    // A finger on the grid's middle, sweeping left and right across a page.
    Vector2 p{375, 487};
    Input::Inject({InputEventType::PointerDown, p});
    Runtime::Frame(kFrame);
    float dir = -1;
    for (auto _ : state) {
        p.x += dir * 12;
        if (p.x < 60 || p.x > 690) dir = -dir;
        Input::Inject({InputEventType::PointerMove, p});
        Runtime::Frame(kFrame);
    }
    Input::Inject({InputEventType::PointerUp, p});
    Runtime::Frame(kFrame);
    Stop();
}
BENCHMARK(BM_SkinDialogDragFrame)->Unit(benchmark::kMicrosecond);
