// FrameLoop in the browser: one frame per animation frame of the page (emscripten_set_main_loop with
// the browser's own pacing). The saves written during a frame are copied to IndexedDB after it; while
// that copy is on its way, the first kFramesForACopy animation frames pass without a game frame, so that
// IndexedDB's answers (tasks of the page, like the frames) find the page free: a save is then synced
// within a few milliseconds rather than after the next long frames (a scene's first frames, for a save
// made as it loads). The game's next frame takes the time that passed.
#include "engine/app/FrameLoop.h"

#include "engine/app/Storage.h"

#include <emscripten.h>

#include <utility>

namespace Engine {
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
};

constexpr int kFramesForACopy = 3;

void OneFrame(void* arg) {
    // Counted over one copy (or copies that follow each other at once): a copy that takes long, or
    // never ends, lets the game go on at its full rate after the first few.
    static int passed = 0;
    if (!Storage::Copying()) {
        passed = 0;
    } else if (passed < kFramesForACopy) {
        ++passed;
        return;
    }
    auto* loop = static_cast<Loop*>(arg);
    const bool goOn = loop->frame();
    Storage::StartPending();
    if (!goOn) {
        emscripten_cancel_main_loop();
        loop->finish();
    }
}
}  // namespace

void FrameLoop::Run(std::function<bool()> frame, bool /*paced*/, std::function<void()> finish) {
    // Lives as long as the page: Run never returns, main()'s frame stays in place.
    static Loop loop;
    loop = {std::move(frame), std::move(finish)};
    emscripten_set_main_loop_arg(&OneFrame, &loop, 0, 1);
}

}  // namespace Engine
