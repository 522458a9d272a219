// PointerTranslator: turns SDL's mouse and finger events into the game's pointer events. Touch is the
// game's native input: the first finger down becomes the pointer until it lifts, and every other finger
// is ignored meanwhile (a pinching screen turns on Input::reportOtherFingers to hear them); the left mouse button stands for a finger where there is no touch screen. The
// mouse events SDL makes up from touches are dropped (the finger events already carry them), and a
// mouse press while a finger holds the pointer (or a finger while the mouse button is down) is ignored.
// Positions come out as the window has them, origin top-left, scaled from the window's event units to
// the size asked for; RenderDevice::WindowToScreen turns them into the game's screen pixels, origin
// bottom-left: the one place the pointer's y is turned over.
#pragma once
#include "engine/input/Input.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace Engine {

class PointerTranslator {
public:
    // `windowW`×`windowH`: the window's size in SDL's event units; `screenW`×`screenH`: the game's
    // screen in pixels. Returns the pointer event an SDL event stands for, if any.
    std::optional<InputEvent> Translate(const SDL_Event& e, int windowW, int windowH, int screenW, int screenH);
private:
    enum class Owner { None, Mouse, Finger };
    Owner owner = Owner::None;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    // Fingers besides the pointer's, reported with pointer numbers of their own while
    // Input::reportOtherFingers is on (a pinch).
    std::vector<std::pair<SDL_FingerID, int>> others;
    int nextOther = 1;
    int OtherId(SDL_FingerID f) const;
};

}  // namespace Engine
