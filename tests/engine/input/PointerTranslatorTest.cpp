// Fingers and the mouse as the game's one pointer: each case is a sequence of SDL events and the
// pointer events that must come out of it.
#include "engine/input/PointerTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::InputEventType;
using Engine::PointerTranslator;

namespace {

constexpr int kWindowW = 225, kWindowH = 400;  // a window at half the screen's size
constexpr int kScreenW = 450, kScreenH = 800;

// Position is in fractions of the window, as SDL reports touches, so 0.5 is the middle whatever
// the window's size. All fingers share one touch device and differ by `id` alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL_Event is a union, so the fields must go into the member that belongs to `type`: motion
// events read `motion`, button events read `button`. Here x and y are window pixels, unlike the
// fractions of Finger. `button` has no effect on a motion event, and passing SDL_TOUCH_MOUSEID as
// `which` marks the event as one SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// "down 225,400": a pointer event, its type and position scaled to the screen (origin top-left, as
// the window has it; the device turns y over).
std::vector<std::string> Translate(const std::vector<SDL_Event>& events) {
    // The translator remembers who holds the pointer from one event to the next, so one instance
    // serves the whole sequence, and a new one per call keeps a press left open by one case out of
    // the next.
    PointerTranslator t;
    std::vector<std::string> out;
    for (const auto& e : events) {
        auto p = t.Translate(e, kWindowW, kWindowH, kScreenW, kScreenH);
        // A dropped event leaves no entry, so an expected list of {} means that nothing at all
        // came out.
        if (!p) continue;
        const char* name = p->type == InputEventType::PointerDown ? "down" : p->type == InputEventType::PointerUp ? "up" : "move";
        // The casts cut the fraction off: 0.125 of 450 is 56.25 and prints as 56. Pointer number 0
        // gets no suffix, others print as " #1".
        out.push_back(std::string(name) + " " + std::to_string(static_cast<int>(p->position.x)) + "," +
                      std::to_string(static_cast<int>(p->position.y)) + (p->pointerId ? " #" + std::to_string(p->pointerId) : ""));
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

TEST(PointerTranslator, FirstFingerIsThePointer) {
    // Fingers scale by the screen size alone, so 0.5, 0.25 gives 225, 200; mouse pixels scale by
    // screen over window, here 2, so 100, 300 gives 200, 600. A finger that was already down when
    // the first one lifts is not promoted: finger 8 stays silent and the fresh press of 9 takes
    // over. Clamping lets the far edge itself through, so 1.5 becomes 800, not 799.
    const Case cases[] = {
        {"a tap, in window fractions from the top-left",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)},
         {"down 225,200", "up 225,200"}},
        {"a stroke",
         {Finger(SDL_FINGERDOWN, 7, 0.125f, 0.875f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f), Finger(SDL_FINGERUP, 7, 0.25f, 0.75f)},
         {"down 56,700", "move 112,600", "up 112,600"}},
        {"a second finger draws nothing and its lift ends nothing",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
          Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f), Finger(SDL_FINGERUP, 7, 0.5f, 0.75f)},
         {"down 225,400", "move 225,600", "up 225,600"}},
        {"after the first finger lifts the next finger down is the pointer",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f)},
         {"down 225,400", "up 225,400", "down 0,800"}},
        {"positions outside the window are clamped to the screen",
         {Finger(SDL_FINGERDOWN, 7, -0.5f, 1.5f)},
         {"down 0,800"}},
        {"the mouse events SDL makes from touches are dropped",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEMOTION, 20, 20, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 20, 20, SDL_TOUCH_MOUSEID)},
         {}},
        {"the left mouse button, scaled from the window to the screen",
         {Mouse(SDL_MOUSEMOTION, 100, 100), Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Mouse(SDL_MOUSEBUTTONUP, 100, 300)},
         {"move 200,200", "down 200,200", "up 200,600"}},
        {"other mouse buttons are not the pointer",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 1, 1, 0, SDL_BUTTON_RIGHT)},
         {}},
        {"a finger while the mouse button is held is ignored",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONUP, 100, 100)},
         {"down 200,200", "up 200,200"}},
        {"the mouse while a finger holds the pointer is ignored",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Mouse(SDL_MOUSEMOTION, 0, 0), Mouse(SDL_MOUSEBUTTONDOWN, 0, 0),
          Mouse(SDL_MOUSEBUTTONUP, 0, 0), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         {"down 225,400", "up 225,400"}},
        {"a lift without a press is nothing",
         {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 1, 1)},
         {}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, since all cases share the one EXPECT_EQ
        // below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Translate(c.events), c.expected);
    }
}

}  // namespace

TEST(PointerTranslator, APinchingScreenHearsTheOtherFingersUnderNumbersOfTheirOwn) {
    // The flag is static and outlives this test. The cases above expect a second finger to yield
    // nothing, so it must be off again before another test runs.
    Engine::Input::reportOtherFingers = true;
    const auto out = Translate({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f),
                                Finger(SDL_FINGERMOTION, 8, 0.125f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
                                Finger(SDL_FINGERUP, 8, 0.125f, 0.5f), Finger(SDL_FINGERUP, 7, 0.75f, 0.5f),
                                Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
    Engine::Input::reportOtherFingers = false;
    // Seven events give six entries, as the mouse event made from a touch is dropped in this mode
    // too. The first finger keeps number 0 and so has no suffix, while finger 8 carries #1 from
    // press to lift: 0.25 of 450 is 112.5, printed 112. Its lift leaves the first finger's stroke
    // open.
    EXPECT_EQ(out, (std::vector<std::string>{"down 225,400", "down 112,400 #1", "move 56,400 #1", "move 337,400", "up 56,400 #1",
                                              "up 337,400"}));
}
