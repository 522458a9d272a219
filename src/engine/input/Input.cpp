#include "engine/input/Input.h"

#include "engine/app/EventLog.h"

namespace Engine {
namespace {
struct State {
    bool down = false, pressedThisFrame = false, releasedThisFrame = false, backThisFrame = false;
    Vector2 position{0, 0};
    std::vector<InputEvent> queue;
    std::function<void(const InputEvent&)> listener;
    std::function<void(std::vector<InputEvent>&)> source;
};

void LogEvent(const char* name, const InputEvent& e) {
    EventLog::Emit(name, {{"x", e.position.x}, {"y", e.position.y}});
}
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
    if (s.source) s.source(events);
    for (const auto& e : events) {
        switch (e.type) {
            case InputEventType::PointerDown:
                s.position = e.position;
                if (!s.down) {
                    s.pressedThisFrame = true;
                    LogEvent("pointer_down", e);
                }
                s.down = true;
                break;
            case InputEventType::PointerMove: s.position = e.position; break;
            case InputEventType::PointerUp:
                s.position = e.position;
                if (s.down) {
                    s.releasedThisFrame = true;
                    LogEvent("pointer_up", e);
                }
                s.down = false;
                break;
            case InputEventType::BackKey:
                s.backThisFrame = true;
                EventLog::Emit("back_key");
                break;
        }
        if (s.listener) s.listener(e);
    }
}

void Input::Reset() {
    auto l = S().listener;
    auto src = S().source;
    S() = State{};
    S().listener = l;
    S().source = src;
}

void Input::SetListener(std::function<void(const InputEvent&)> listener) { S().listener = std::move(listener); }
void Input::SetFrameSource(std::function<void(std::vector<InputEvent>&)> source) { S().source = std::move(source); }

}  // namespace Engine
