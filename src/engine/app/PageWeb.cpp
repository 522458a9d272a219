// The browser page around the game: a hidden page (another tab, the phone's home screen, a locked
// screen) is the game going to the background, and its saves are copied to IndexedDB at once, since a
// hidden tab may be killed without another frame. The page also knows the screen's safe area (the
// CSS env(safe-area-inset-*) of a phone with a notch or a home bar): the page's script offers it as
// Module.safeAreaInsets() in game pixels, read at start and whenever the page is resized or turned.
#include "engine/app/WindowEvents.h"

#include "engine/app/Storage.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <emscripten.h>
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

// Left, top, right, bottom into `out`; 0 when the page offers no insets.
EM_JS(int, StretchCarReadSafeArea, (int* out), {
    if (typeof Module['safeAreaInsets'] !== 'function') return 0;
    var s = Module['safeAreaInsets']();
    var values = [s.left, s.top, s.right, s.bottom];
    for (var i = 0; i < 4; ++i) {
        var v = Number(values[i]);
        HEAP32[(out >> 2) + i] = isFinite(v) && v > 0 ? Math.round(v) : 0;
    }
    return 1;
});

void ReadSafeArea() {
    int v[4] = {0, 0, 0, 0};
    // Taken at the next frame start, with the canvas's new size.
    if (StretchCarReadSafeArea(v)) Screen::SetPlatformSafeArea(ScreenInsets{v[0], v[1], v[2], v[3]});
}

EM_BOOL OnResize(int /*type*/, const EmscriptenUiEvent* /*e*/, void* /*user*/) {
    ReadSafeArea();
    return EM_FALSE;
}
}  // namespace

void WindowEvents::WatchPage() {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    ReadSafeArea();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, &OnResize);
}

}  // namespace Engine
