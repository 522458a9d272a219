/*
 * Turns queued input events into a per-frame snapshot that the query functions read. Inject only
 * queues; BeginFrame clears the last frame's results, takes the queue, lets the frame source alter
 * the batch, then applies the events in order and passes them to the listener. Everything lives in
 * one shared State, so the answers hold until the next BeginFrame, which has to run before the
 * frame's queries.
 */
#include "engine/input/Input.h"

#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cctype>

namespace Engine {
namespace {
// The ThisFrame members, path and wheel are cleared by BeginFrame; down, owner, position and
// pointers carry over between frames, so a held pointer stays held without new events.
struct State {
    bool down = false, pressedThisFrame = false, releasedThisFrame = false, backThisFrame = false;
    int owner = 0;  // the pointer that is down, while `down`
    Vector2 position{0, 0};
    std::vector<Vector2> path;  // the pointer's positions applied this frame, in order
    float wheel = 0;
    std::vector<std::pair<int, Vector2>> pointers;  // every pointer down, in the order they went down
    std::vector<InputEvent> keysThisFrame;
    size_t eventsThisFrame = 0;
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

// Ignores letter case. The casts matter because std::tolower is undefined for negative char
// values.
bool SameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// An entry's index is its bit number in both KeyMod::Names and KeyMod::FromName, so the order must
// match the KeyMod flags. Mask 5 gives "ctrl" and "alt".
constexpr const char* kModNames[] = {"ctrl", "shift", "alt", "gui"};  // bit 0, 1, 2, 3

// False (nothing done) when the application is already there.
bool SetBackground(bool background) {
    // The repeat check lets BeginFrame drop a second Background in a row. The new state is set
    // before the pause message goes out, so handlers that ask already see it.
    if (Application::isInBackground() == background) return false;
    Application::SetInBackground(background);
    EventLog::Emit(background ? "background" : "foreground");
    World::Get().SendApplicationPause(background);
    return true;
}
}  // namespace

std::vector<std::string> KeyMod::Names(unsigned mods) {
    std::vector<std::string> names;
    for (unsigned bit = 0; bit < std::size(kModNames); ++bit)
        if (mods & (1u << bit)) names.emplace_back(kModNames[bit]);
    return names;
}

// Takes a single name, matched with exact case: "shift" gives 2, while an unknown name gives None.
unsigned KeyMod::FromName(std::string_view name) {
    for (unsigned bit = 0; bit < std::size(kModNames); ++bit)
        if (name == kModNames[bit]) return 1u << bit;
    return None;
}

// Only button 0 exists here. A press and release within one frame make both the Down and Up
// queries true while GetMouseButton is false, since it reports the state after the last event.
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressedThisFrame; }
bool Input::GetMouseButton(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().releasedThisFrame; }
Vector2 Input::mousePosition() { return S().position; }
const std::vector<Vector2>& Input::PointerPathThisFrame() { return S().path; }
bool Input::BackKeyDown() { return S().backThisFrame; }
size_t Input::EventsThisFrame() { return S().eventsThisFrame; }
float Input::WheelThisFrame() { return S().wheel; }
std::vector<std::pair<int, Vector2>> Input::PointersDown() { return S().pointers; }

// The modifiers must match exactly: a key pressed with ctrl and shift does not answer a query for
// ctrl alone.
bool Input::GetKeyDown(std::string_view key, unsigned mods) {
    for (const auto& e : S().keysThisFrame)
        if (e.mods == mods && SameKeyName(e.key, key)) return true;
    return false;
}

void Input::Inject(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
    State& s = S();
    s.pressedThisFrame = s.releasedThisFrame = s.backThisFrame = false;
    s.keysThisFrame.clear();
    s.path.clear();
    s.wheel = 0;
    std::vector<InputEvent> events;
    // Swapping empties the queue before anything is processed, so an event injected by the source
    // or a listener waits for the next frame instead of changing the vector being looped over.
    events.swap(s.queue);
    // The source gets the injected events by reference and may add, change or remove some; the
    // count below is taken afterwards and includes events that are later ignored.
    if (s.source) s.source(events);
    s.eventsThisFrame = events.size();
    for (const auto& e : events) {
        // Another finger while one is down: seen by the listener (a recording keeps it), ignored here.
        const bool pointer = e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
                             e.type == InputEventType::PointerUp;
        if (pointer) {
            // Tracking runs before the filter below, so PointersDown also lists fingers whose
            // events are otherwise ignored. A repeated down just updates the position, and a move
            // or up for an unlisted pointer changes nothing here.
            auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const auto& p) { return p.first == e.pointerId; });
            if (e.type == InputEventType::PointerUp) {
                if (it != s.pointers.end()) s.pointers.erase(it);
            } else if (it != s.pointers.end()) {
                it->second = e.position;
            } else if (e.type == InputEventType::PointerDown) {
                s.pointers.emplace_back(e.pointerId, e.position);
            }
        }
        // While pointer 1 holds the press, events of pointer 2 stop here unless multiTouchEnabled
        // is set; with no press held, any pointer passes.
        const bool other = pointer && s.down && e.pointerId != s.owner && !Input::multiTouchEnabled;
        if (other) {
            if (s.listener) s.listener(e);
            continue;
        }
        switch (e.type) {
            case InputEventType::PointerDown:
                s.position = e.position;
                s.path.push_back(e.position);
                // A further down during a press moves the position but starts no new press and
                // leaves the owner as it is.
                if (!s.down) {
                    s.pressedThisFrame = true;
                    s.owner = e.pointerId;
                    LogEvent("pointer_down", e);
                }
                s.down = true;
                break;
            case InputEventType::PointerMove:
                s.position = e.position;
                s.path.push_back(e.position);
                break;
            case InputEventType::PointerUp:
                s.position = e.position;
                s.path.push_back(e.position);
                // An up without a press still updates position and path, but reports and logs no
                // release.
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
            case InputEventType::Key: {
                s.keysThisFrame.push_back(e);
                nlohmann::ordered_json fields{{"key", e.key}};
                if (e.mods != KeyMod::None) fields["mods"] = KeyMod::Names(e.mods);
                EventLog::Emit("key", std::move(fields));
                break;
            }
            // Several wheel events in a frame add up: 1 and -0.5 leave 0.5.
            case InputEventType::Wheel: s.wheel += e.wheel; break;
            case InputEventType::Background:
            case InputEventType::Foreground:
                // Here continue moves on to the next event of the loop, skipping the listener call
                // after the switch.
                if (!SetBackground(e.type == InputEventType::Background)) continue;  // a repeat is not recorded
                break;
        }
        // Called after the event is applied, so a listener that queries Input sees its effect.
        if (s.listener) s.listener(e);
    }
}

// Assigning a fresh State would also erase the listener and the source, so both are copied out
// first and put back. Queued events and held pointers are dropped.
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
