// Input: the primary pointer (mouse button 0 or the first touch; multi-touch off), the back key
// (Escape, or the phone's back button) and other key presses of a desktop keyboard (F12, Ctrl+R), as
// the game reads them each frame. With multi-touch off, the pointer that went down first owns the
// pointer until it lifts: presses, moves and releases of any other pointer (a second finger) meanwhile
// are ignored. Events come from the window
// (SDL) or are injected (tests, replays, bots); either way they are applied at the start of a frame.
// Positions are screen pixels, origin bottom-left as the game's cameras expect. Presses, releases and
// the back key and key presses also go to the event log ("pointer_down", "pointer_up", "back_key",
// "key"), so that a run's
// log shows the input it answered (and a replayed run can be compared with the recorded one).
#pragma once
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Background / Foreground: the application went to the background (window minimised, page hidden) or
// came back. Applying one sets Application::isInBackground() and sends the application pause hook
// (OnApplicationPause(true / false)) to every component; a repeat of the current state does nothing.
// Wheel: the mouse wheel turned by `wheel` notches (positive away from the user) over `position`.
enum class InputEventType { PointerDown, PointerMove, PointerUp, BackKey, Key, Background, Foreground, Wheel };

// Modifier keys held with a key press (bits of InputEvent::mods).
struct KeyMod {
    static constexpr unsigned None = 0, Ctrl = 1, Shift = 2, Alt = 4, Gui = 8;
    // The names recordings and the event log use ("ctrl", "shift", "alt", "gui"), in that order.
    static std::vector<std::string> Names(unsigned mods);
    // The bit of one name; None for a name that is not a modifier.
    static unsigned FromName(std::string_view name);
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position{0, 0};  // screen pixels, origin bottom-left
    int pointerId = 0;       // which pointer: 0 the mouse (or the only finger), others one per finger
    std::string key;         // Key: the SDL key name ("F12", "R"); empty for other events
    unsigned mods = KeyMod::None;  // Key: KeyMod bits held with it
    float wheel = 0;               // Wheel: notches turned

    static InputEvent KeyPress(std::string key, unsigned mods = KeyMod::None) {
        InputEvent e;
        e.type = InputEventType::Key;
        e.key = std::move(key);
        e.mods = mods;
        return e;
    }
};

class Input {
public:
    // The pointer went down / is down / went up during this frame.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    // Where the pointer was at each of its events applied this frame (down, moves, up), in order; the
    // last is mousePosition(). A slow frame gathers many: a finger's path between two frames.
    static const std::vector<Vector2>& PointerPathThisFrame();
    static bool BackKeyDown();
    // Notches the wheel turned during this frame (positive away from the user).
    static float WheelThisFrame();
    // Every pointer down now, the first one first, with its position: also the fingers the one pointer
    // ignores (a second finger's pinch). Fingers after the first reach the game only while
    // `reportOtherFingers` is on (screens that pinch turn it on).
    static std::vector<std::pair<int, Vector2>> PointersDown();
    static inline bool reportOtherFingers = false;
    // The key named `key` (an SDL key name, compared without regard to case) was pressed during this
    // frame with exactly the modifiers `mods` held.
    static bool GetKeyDown(std::string_view key, unsigned mods = KeyMod::None);
    // Events of any kind applied this frame (pointer, keys, wheel, background and foreground).
    static size_t EventsThisFrame();

    // Queues an event for the start of the next frame.
    static void Inject(const InputEvent& e);
    // Applies queued events; called once per frame by the input module (frame-begin).
    static void BeginFrame();
    static void Reset();
    // Every event applied, with the frame it was applied in (recording listens).
    static void SetListener(std::function<void(const InputEvent&)> listener);
    // Called at the start of every frame with the queued events before they are applied; a replay
    // replaces them with the events recorded for this frame.
    static void SetFrameSource(std::function<void(std::vector<InputEvent>& queue)> source);

    // Off: one finger at a time (the game's rule). On: every pointer drives the one pointer state.
    static inline bool multiTouchEnabled = false;
};

}  // namespace Engine
