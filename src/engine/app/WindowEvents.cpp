#include "engine/app/WindowEvents.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

bool WindowEvents::Pump(RenderDevice& device) {
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(device.sdlWindow(), &winW, &winH);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                    Input::Inject({InputEventType::BackKey, {}});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetBackground(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetBackground(false);
                break;
            default:
                if (auto event = pointer.Translate(e, winW, winH, device.width(), device.height())) Input::Inject(*event);
                break;
        }
    }
    return true;
}

void WindowEvents::SetBackground(bool background) {
    if (background == inBackground) return;
    inBackground = background;
    AudioSystem::Pause(background);
    World::Get().SendApplicationPause(background);
}

}  // namespace Engine
