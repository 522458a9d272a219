/*
 * Tracks which device holds the one pointer and passes on the SDL events that belong to it. A
 * press takes ownership from None to Mouse or Finger and the matching release gives it back, so
 * Translate depends on earlier calls and needs events in the order they happened. Extra fingers,
 * when wanted, get a number as they go down, are found again through OtherId while they move, and
 * leave the list when they lift.
 */
#include "engine/input/PointerTranslator.h"

#include <algorithm>

namespace Engine {

std::optional<InputEvent> PointerTranslator::Translate(const SDL_Event& e, int windowW, int windowH, int screenW,
                                                       int screenH) {
    const float sw = static_cast<float>(screenW), sh = static_cast<float>(screenH);
    auto fromWindow = [&](int x, int y) {
        // At least 1, so a window of zero size does not divide by zero. Example: x 400 in a window
        // 800 wide, for a screen 1600 wide, gives 800.
        return Vector2(static_cast<float>(x) * sw / static_cast<float>(std::max(windowW, 1)),
                       static_cast<float>(y) * sh / static_cast<float>(std::max(windowH, 1)));
    };
    // Finger positions are fractions of the window, 0..1 from the top-left.
    auto fromFinger = [&](const SDL_TouchFingerEvent& f) {
        return Vector2(std::clamp(f.x, 0.0f, 1.0f) * sw, std::clamp(f.y, 0.0f, 1.0f) * sh);
    };
    auto isOurs = [&](const SDL_TouchFingerEvent& f) {
        // Both ids must match, as finger ids are only compared within their touch device.
        return owner == Owner::Finger && f.touchId == touch && f.fingerId == finger;
    };

    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || owner != Owner::None)
                return std::nullopt;
            owner = Owner::Mouse;
            return InputEvent{InputEventType::PointerDown, fromWindow(e.button.x, e.button.y)};
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || owner != Owner::Mouse)
                return std::nullopt;
            owner = Owner::None;
            return InputEvent{InputEventType::PointerUp, fromWindow(e.button.x, e.button.y)};
        case SDL_MOUSEMOTION:
            // A hovering mouse still moves the pointer (buttons light up under it); a held finger owns it.
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner == Owner::Finger) return std::nullopt;
            return InputEvent{InputEventType::PointerMove, fromWindow(e.motion.x, e.motion.y)};
        case SDL_FINGERDOWN:
            // Must come before the owner test below, which would drop this finger because the
            // pointer is already held.
            if (owner == Owner::Finger && Input::reportOtherFingers && !isOurs(e.tfinger)) {
                // Numbers start at 1 and are not reused, leaving 0 for the pointer itself.
                const int id = nextOther++;
                others.emplace_back(e.tfinger.fingerId, id);
                InputEvent down{InputEventType::PointerDown, fromFinger(e.tfinger)};
                down.pointerId = id;
                return down;
            }
            if (owner != Owner::None) return std::nullopt;
            owner = Owner::Finger;
            touch = e.tfinger.touchId;
            finger = e.tfinger.fingerId;
            return InputEvent{InputEventType::PointerDown, fromFinger(e.tfinger)};
        case SDL_FINGERMOTION:
            // Does not ask reportOtherFingers: a finger whose press was reported still gets its
            // moves and release after the flag is turned off.
            if (const int id = OtherId(e.tfinger.fingerId); id != 0 && !isOurs(e.tfinger)) {
                InputEvent move{InputEventType::PointerMove, fromFinger(e.tfinger)};
                move.pointerId = id;
                return move;
            }
            if (!isOurs(e.tfinger)) return std::nullopt;
            return InputEvent{InputEventType::PointerMove, fromFinger(e.tfinger)};
        case SDL_FINGERUP:
            if (const int id = OtherId(e.tfinger.fingerId); id != 0 && !isOurs(e.tfinger)) {
                // The search always finds an entry, because OtherId has just returned this id from
                // the same list.
                others.erase(std::find_if(others.begin(), others.end(), [&](const auto& o) { return o.second == id; }));
                InputEvent up{InputEventType::PointerUp, fromFinger(e.tfinger)};
                up.pointerId = id;
                return up;
            }
            if (!isOurs(e.tfinger)) return std::nullopt;
            // Extra fingers still down keep their own numbers; none of them takes over the
            // pointer, which goes to the next press.
            owner = Owner::None;
            return InputEvent{InputEventType::PointerUp, fromFinger(e.tfinger)};
        default: return std::nullopt;
    }
}

// 0 means the finger is not in the list; no listed finger has that number.
int PointerTranslator::OtherId(SDL_FingerID f) const {
    for (const auto& [finger, id] : others)
        if (finger == f) return id;
    return 0;
}

}  // namespace Engine
