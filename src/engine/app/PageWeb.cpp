// The browser page around the game: a hidden page (another tab, the phone's home screen, a locked
// screen) is the game going to the background, and its saves are copied to IndexedDB at once, since a
// hidden tab may be killed without another frame. A phone turned to landscape is the background too
// (the page shows "turn your phone" over the paused game), until it is upright and the page shown.
// The browser's back (the back gesture, the back button) is the game's back key: the page's script
// keeps a history entry of its own and calls _StretchCarBack when it is left. The page also knows the
// screen's safe area (the CSS env(safe-area-inset-*) of a phone with a notch or a home bar): the page's
// script offers it as Module.safeAreaInsets() in game pixels, read at start and whenever the page is
// resized or turned.
#include "engine/app/WindowEvents.h"

#include "engine/app/Storage.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace Engine {
namespace {
WindowEvents* gEvents = nullptr;
bool gHidden = false;
bool gTurned = false;  // a phone held in landscape

// The game is in the background while the page is hidden or the phone lies on its side.
void FollowPage() {
    static bool background = false;
    const bool now = gHidden || gTurned;
    if (now == background || !gEvents) return;
    background = now;
    gEvents->SetBackground(now);
    // The application's background proper (the time check restarts on return), applied at the next frame.
    Input::Inject({now ? InputEventType::Background : InputEventType::Foreground, {}});
    if (now) {
        Storage::Sync([](bool, const std::string&) {});
        Storage::StartPending();
    }
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*user*/) {
    gHidden = e->hidden != 0;
    FollowPage();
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

// 1 when the canvas's WebGL context keeps its drawing buffer (asked once: the context lives as long
// as the page).
EM_JS(int, StretchCarCanvasKeepsPixels, (), {
    var c = Module['canvas'];
    var gl = c && (c.getContext('webgl2') || c.getContext('webgl'));
    var a = gl && gl.getContextAttributes && gl.getContextAttributes();
    return a && a.preserveDrawingBuffer ? 1 : 0;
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

bool WindowEvents::CanvasKeepsPixels() {
    static const bool keeps = StretchCarCanvasKeepsPixels() != 0;
    return keeps;
}

void WindowEvents::WatchPage() {
    gEvents = this;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    ReadSafeArea();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, &OnResize);
    FollowPage();  // a phone that started on its side
}

}  // namespace Engine

extern "C" {
// The page's script: the browser's back was used (the page keeps its own history entry for it).
EMSCRIPTEN_KEEPALIVE void StretchCarBack() { Engine::Input::Inject({Engine::InputEventType::BackKey, {}}); }

// The page's script: the phone was turned to landscape (1) or back upright (0).
EMSCRIPTEN_KEEPALIVE void StretchCarTurned(int landscape) {
    Engine::gTurned = landscape != 0;
    Engine::FollowPage();
}
}
