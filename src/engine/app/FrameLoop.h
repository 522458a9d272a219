// FrameLoop: who calls the frame. On the desktop a plain loop, paced to the target frame rate in a
// window (headless runs go as fast as they can); in the browser the page's animation frames
// (emscripten_set_main_loop), since a web page must hand control back after every frame.
// `frame` runs once per frame until it returns false; `finish` then runs once, on every platform.
// In the browser Run never returns (the page lives on), so all clean-up belongs in `finish`.
#pragma once
#include <functional>

namespace Engine {

class FrameLoop {
public:
    static void Run(std::function<bool()> frame, bool paced, std::function<void()> finish);
};

}  // namespace Engine
