// The browser page around the game: a hidden page (another tab, the phone's home screen, a locked
// screen) is the game going to the background, and its saves are copied to IndexedDB at once, since a
// hidden tab may be killed without another frame.
#include "engine/app/WindowEvents.h"

#include "engine/app/Storage.h"
#include "engine/input/Input.h"

#include <emscripten/html5.h>

namespace Engine {
namespace {
EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* events = static_cast<WindowEvents*>(user);
    events->SetBackground(e->hidden != 0);
    // The application's background proper (the time check restarts on return), applied at the next frame.
    Input::Inject({e->hidden ? InputEventType::Background : InputEventType::Foreground, {}});
    if (e->hidden) {
        Storage::Sync([](bool, const std::string&) {});
        Storage::StartPending();
    }
    return EM_FALSE;
}
}  // namespace

void WindowEvents::WatchPage() { emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility); }

}  // namespace Engine
