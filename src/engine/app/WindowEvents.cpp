#include "engine/app/WindowEvents.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

#include <optional>

namespace Engine {
namespace {
// A key press as the game reads it (SDL key name and the modifiers held), or nothing for a modifier
// key pressed on its own and keys without a name.
std::optional<InputEvent> KeyPress(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
        case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: return std::nullopt;
        default: break;
    }
    const char* name = SDL_GetKeyName(keysym.sym);
    if (!name || !*name) return std::nullopt;
    unsigned mods = KeyMod::None;
    if (keysym.mod & KMOD_CTRL) mods |= KeyMod::Ctrl;
    if (keysym.mod & KMOD_SHIFT) mods |= KeyMod::Shift;
    if (keysym.mod & KMOD_ALT) mods |= KeyMod::Alt;
    if (keysym.mod & KMOD_GUI) mods |= KeyMod::Gui;
    return InputEvent::KeyPress(name, mods);
}
}  // namespace

bool WindowEvents::Pump(RenderDevice& device) {
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(device.sdlWindow(), &winW, &winH);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::Inject({InputEventType::BackKey, {}});
                else if (auto key = KeyPress(e.key.keysym)) Input::Inject(*key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetBackground(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetBackground(false);
                // Minimised or hidden is the application's background proper (the time check restarts on
                // return); as an input event it is recorded, so a replay goes there too.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    Input::Inject({InputEventType::Background, {}});
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    Input::Inject({InputEventType::Foreground, {}});
                break;
            case SDL_MOUSEWHEEL: {
                InputEvent wheel;
                wheel.type = InputEventType::Wheel;
                wheel.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                wheel.position = device.WindowToScreen(static_cast<float>(mx), static_cast<float>(my));
                if (wheel.wheel != 0) Input::Inject(wheel);
                break;
            }
            default:
                // The translator gives window points (origin top-left, as for the wheel above); the screen
                // may be smaller than the window and sit between bars (a simulated phone, a landscape
                // window), and its y runs up.
                if (auto event = pointer.Translate(e, winW, winH, winW, winH)) {
                    event->position = device.WindowToScreen(event->position.x, event->position.y);
                    Input::Inject(*event);
                }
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
