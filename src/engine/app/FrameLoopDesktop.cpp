// FrameLoop on the desktop: a loop in main(), paced with SDL's clock when vsync does not pace it. While
// the frame asks for a rest (FrameRest: the picture holds still), the loop sleeps on the event queue
// until the rest is over or an event comes in, instead of calling the frame at the display's rate.
#include "engine/app/FrameLoop.h"

#include "engine/app/FrameRest.h"
#include "engine/time/Time.h"

#include <SDL.h>

#include <cmath>

namespace Engine {

void FrameLoop::Run(std::function<bool()> frame, bool paced, std::function<void()> finish) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 start = SDL_GetPerformanceCounter();
    bool afterRest = false;
    while (true) {
        const double rest = paced ? FrameRest::Remaining(FrameRest::Now()) : 0;
        if (rest > 0) {
            // Returns at the first event (left in the queue for the frame) or when the rest is over.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(rest * 1000.0)));
        } else if (paced && !afterRest) {
            const double target = 1.0 / Time::targetFrameRate();
            const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            if (elapsed < target) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
        }
        afterRest = rest > 0;  // the frame after a rest is due at once
        start = SDL_GetPerformanceCounter();
        if (!frame()) break;
    }
    finish();
}

}  // namespace Engine
