#include "engine/app/Runtime.h"

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/routine/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <filesystem>

namespace Engine {
namespace {
std::vector<std::unique_ptr<EngineModule>>& OwnedModules() {
    static std::vector<std::unique_ptr<EngineModule>> modules;
    return modules;
}
double gAccumulator = 0;
Color gClear = Color::Black();
int gShotEvery = 0;
std::string gShotDir = "screenshots";
std::function<void(int64_t)> gCapture;
bool gRasterizeUncaptured = true;
}  // namespace

EngineModule* Runtime::AddModule(std::unique_ptr<EngineModule> module) {
    OwnedModules().push_back(std::move(module));
    return OwnedModules().back().get();
}

std::vector<EngineModule*> Runtime::Modules() {
    std::vector<EngineModule*> out;
    for (auto& m : OwnedModules()) out.push_back(m.get());
    return out;
}

void Runtime::RemoveAllModules() { OwnedModules().clear(); }
void Runtime::SetClearColor(Color c) { gClear = c; }
void Runtime::ResetAccumulator() { gAccumulator = 0; }

void Runtime::SetScreenshots(int everyNFrames, const std::string& dir) {
    gShotEvery = everyNFrames;
    gShotDir = dir;
    if (everyNFrames > 0) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
}

void Runtime::SetFrameCapture(std::function<void(int64_t)> capture) { gCapture = std::move(capture); }
void Runtime::SetRasterizeUncapturedFrames(bool rasterize) { gRasterizeUncaptured = rasterize; }

void Runtime::Frame(double unscaledSeconds) {
    World& world = World::Get();
    // Indexed loops: a module may be added while another module's hook runs (the first body created).
    auto& modules = OwnedModules();

    // 1. Clocks, then the screen: orientation and resolution changes asked for last frame take effect
    //    now, so every camera and canvas of this frame sees one size.
    Time::BeginFrame(unscaledSeconds);
    if (RenderDevice* device = RenderDevice::Current())
        device->SyncScreen();
    else
        Screen::BeginFrame();

    // 2. Scene operations queued during the last frame, then async assets that finished loading.
    world.ProcessSceneOperations();
    Assets::CompletePending();

    // 3. Input (window events and injected ones queued since the last frame), then other modules.
    Input::BeginFrame();
    for (size_t i = 0; i < modules.size(); ++i) modules[i]->BeginFrame();
    // The simulated phone's turn key (Ctrl+R): it comes through the input, so recordings and replays
    // turn the phone in the same frame. The turn shows from the next frame on.
    if (Input::GetKeyDown("R", KeyMod::Ctrl)) Screen::RotateDevice();

    // 4. Physics: as many fixed steps as the accumulated game time holds (capped, so a stall cannot
    //    snowball). The step length may change between steps (slow motion eases it), so it is read
    //    afresh every time.
    const double frameGameTime = std::min<double>(Time::deltaTime(), kMaximumDeltaTime);
    gAccumulator += frameGameTime;
    while (gAccumulator >= Time::fixedDeltaTime()) {
        const float step = Time::fixedDeltaTime();
        const float scale = Time::timeScale();
        Time::SetFixedStepEnd(frameGameTime - (gAccumulator - step));
        Time::BeginFixedStep(scale > 0 ? step / scale : step);
        world.RunStarts();
        world.RunFixedUpdate();
        for (size_t i = 0; i < modules.size(); ++i) modules[i]->FixedStep(step);
        Scheduler::ResumePhysicsStep();
        Time::EndFixedStep();
        gAccumulator -= step;
    }

    // 5. Per-frame work, then routines waiting for a frame.
    world.RunStarts();
    world.RunUpdate();
    Scheduler::ResumeFrame();

    // 6. After all per-frame work; tweens see the final values of this frame.
    world.RunLateUpdate();
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());

    // 7. Render: world cameras and UI (modules), then the immediate overlay pass.
    //    A headless frame that nobody looks at may skip the drawing; the overlay pass still runs, since
    //    its components keep time in it (the fade), but what it draws goes nowhere. Screen captures read
    //    the finished frame before it is presented (a presented back buffer is undefined).
    RenderDevice* device = RenderDevice::Current();
    const int64_t frame = Time::frameCount();
    const bool shotDue = gShotEvery > 0 && frame % gShotEvery == 0;
    const bool draw =
        device && (!device->headless() || gRasterizeUncaptured || shotDue || gCapture || ScreenCapture::FrameWanted());
    if (device) device->SetDrawing(draw);
    if (draw) {
        device->Clear(gClear);
        for (size_t i = 0; i < modules.size(); ++i) modules[i]->Render();
    }
    world.RunGUI();
    if (device && draw) {
        device->DrawScreenMask();
        if (shotDue) {
            char name[64];
            std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
            device->CapturePng((std::filesystem::path(gShotDir) / name).string());
        }
        if (gCapture) gCapture(frame);
        ScreenCapture::FrameRendered(*device, frame);
        device->Present();
    } else {
        ScreenCapture::FrameSkipped();
    }

    // 8. End of frame.
    Scheduler::ResumeEndOfFrame();

    // 9. Deferred destroys, then platform work that closes the frame.
    world.FlushDestroys();
    for (size_t i = 0; i < modules.size(); ++i) modules[i]->EndFrame();
}

}  // namespace Engine
