// FrameLoop in the browser: one frame per animation frame of the page (emscripten_set_main_loop with
// the browser's own pacing). The saves written during a frame are copied to IndexedDB after it.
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

void OneFrame(void* arg) {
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
