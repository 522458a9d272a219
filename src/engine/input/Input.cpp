#include "engine/input/Input.h"

namespace Engine {
namespace {
struct State {
    bool down = false, pressedThisFrame = false, releasedThisFrame = false, backThisFrame = false;
    Vector2 position{0, 0};
    std::vector<InputEvent> queue;
    std::function<void(const InputEvent&)> listener;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressedThisFrame; }
bool Input::GetMouseButton(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().releasedThisFrame; }
Vector2 Input::mousePosition() { return S().position; }
bool Input::BackKeyDown() { return S().backThisFrame; }

void Input::Inject(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
    State& s = S();
    s.pressedThisFrame = s.releasedThisFrame = s.backThisFrame = false;
    std::vector<InputEvent> events;
    events.swap(s.queue);
    for (const auto& e : events) {
        switch (e.type) {
            case InputEventType::PointerDown:
                s.position = e.position;
                if (!s.down) s.pressedThisFrame = true;
                s.down = true;
                break;
            case InputEventType::PointerMove: s.position = e.position; break;
            case InputEventType::PointerUp:
                s.position = e.position;
                if (s.down) s.releasedThisFrame = true;
                s.down = false;
                break;
            case InputEventType::BackKey: s.backThisFrame = true; break;
        }
        if (s.listener) s.listener(e);
    }
}

void Input::Reset() {
    auto l = S().listener;
    S() = State{};
    S().listener = l;
}

void Input::SetListener(std::function<void(const InputEvent&)> listener) { S().listener = std::move(listener); }

}  // namespace Engine
