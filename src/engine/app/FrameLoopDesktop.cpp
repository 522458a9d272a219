// FrameLoop on the desktop: a loop in main(), paced with SDL's clock when vsync does not pace it.
#include "engine/app/FrameLoop.h"

#include "engine/time/Time.h"

#include <SDL.h>

namespace Engine {

void FrameLoop::Run(std::function<bool()> frame, bool paced, std::function<void()> finish) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 start = SDL_GetPerformanceCounter();
    while (true) {
        if (paced) {
            const double target = 1.0 / Time::targetFrameRate();
            const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            if (elapsed < target) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
            start = SDL_GetPerformanceCounter();
        }
        if (!frame()) break;
    }
    finish();
}

}  // namespace Engine
