/*
 * Keeps one process-wide state in which requests are held apart from the committed values of a
 * frame. Setters store what was asked for, FollowSensor turns a sensor reading into a pending
 * orientation, and Commit derives the native size, then the rendered size, then the safe area.
 * Sizes and the shown orientation stay as they were until BeginFrame commits, while
 * SetSimulatedDevice and Reset commit at once.
 */
#include "engine/render/Screen.h"

#include "engine/app/DeviceProfile.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {
namespace {

struct State {
    // The platform side.
    int windowW = 750, windowH = 1334;
    float letterboxAspect = 0;
    std::unique_ptr<DeviceProfile> device;
    std::optional<ScreenInsets> platformInsets;
    DeviceOrientation sensor = DeviceOrientation::Portrait;

    // Requested during a frame; committed by BeginFrame.
    ScreenOrientation requested = ScreenOrientation::AutoRotation;
    // Keeps its value when the sensor reports a way that is not allowed, so the screen stays as it
    // was.
    DeviceOrientation pendingShown = DeviceOrientation::Portrait;
    bool allowPortrait = true, allowUpsideDown = true, allowLeft = true, allowRight = true;
    // A resolution asked for, with the native size it was asked against (a turn swaps it).
    bool hasResolution = false;
    int resW = 0, resH = 0, resNativeW = 0, resNativeH = 0;

    // Committed: what the frame sees.
    DeviceOrientation shown = DeviceOrientation::Portrait;
    int nativeW = 750, nativeH = 1334;
    int w = 750, h = 1334;
    Rect safe{0, 0, 750, 1334};
    int changes = 0;
};

State& S() {
    static State s;
    return s;
}

// FaceUp, FaceDown and Unknown reach the default, so laying the device flat does not turn the
// screen.
bool Allowed(const State& s, DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::Portrait: return s.allowPortrait;
        case DeviceOrientation::PortraitUpsideDown: return s.allowUpsideDown;
        case DeviceOrientation::LandscapeLeft: return s.allowLeft;
        case DeviceOrientation::LandscapeRight: return s.allowRight;
        default: return false;
    }
}

// Auto-rotation turns the screen to the way the device is held when that way is allowed.
void FollowSensor(State& s) {
    if (s.requested == ScreenOrientation::AutoRotation && Allowed(s, s.sensor)) s.pendingShown = s.sensor;
}

// The orientation is settled first because the side swap and the choice of the phone's insets both
// depend on it.
void Commit(State& s) {
    s.shown = s.pendingShown;
    int nw = 0, nh = 0;
    ScreenInsets insets;
    // A simulated phone replaces the window size altogether. Its size is stored upright, so 750 by
    // 1334 becomes 1334 by 750 in landscape.
    if (s.device) {
        nw = s.device->width;
        nh = s.device->height;
        if (IsLandscape(s.shown)) std::swap(nw, nh);
        insets = s.device->SafeAreaFor(s.shown);
    } else {
        // At least one pixel each way, because both sizes are divisors below. With an aspect of
        // 0.5, a 1600 by 900 window gives a 450 by 900 screen.
        nw = std::max(1, s.windowW);
        nh = std::max(1, s.windowH);
        // The game is portrait: a landscape window shows a portrait screen between two bars.
        if (s.letterboxAspect > 0 && nw >= nh) nw = std::max(1, static_cast<int>(std::lround(static_cast<float>(nh) * s.letterboxAspect)));
    }
    if (s.platformInsets) insets = *s.platformInsets;

    int w = nw, h = nh;
    if (s.hasResolution) {
        // A resolution of 375 by 667 asked for at 750 by 1334 is used as it is at that native
        // size, becomes 667 by 375 at 1334 by 750, and becomes 750 by 667 in a 1500 by 1334
        // window.
        if (s.resNativeW == nw && s.resNativeH == nh) {
            w = s.resW, h = s.resH;
        } else if (s.resNativeW == nh && s.resNativeH == nw) {
            w = s.resH, h = s.resW;
        } else {  // the window was resized: keep the same share of it
            w = static_cast<int>(static_cast<float>(nw) * static_cast<float>(s.resW) / static_cast<float>(std::max(1, s.resNativeW)));
            h = static_cast<int>(static_cast<float>(nh) * static_cast<float>(s.resH) / static_cast<float>(std::max(1, s.resNativeH)));
        }
        // The upper limit is applied here and not in SetResolution, since the native size can
        // change after the request.
        w = std::clamp(w, 1, nw);
        h = std::clamp(h, 1, nh);
    }
    // Insets are native pixels; the safe area is in rendered pixels and never leaves the screen.
    const float fx = static_cast<float>(w) / static_cast<float>(nw), fy = static_cast<float>(h) / static_cast<float>(nh);
    // The left inset is served first and the right one gets what remains, so the width can reach
    // zero but not go below it: at a width of 750, insets of 500 and 400 become 500 and 250.
    // Bottom and top share the height in the same way.
    const float left = std::clamp(static_cast<float>(insets.left) * fx, 0.0f, static_cast<float>(w));
    const float right = std::clamp(static_cast<float>(insets.right) * fx, 0.0f, static_cast<float>(w) - left);
    const float bottom = std::clamp(static_cast<float>(insets.bottom) * fy, 0.0f, static_cast<float>(h));
    const float top = std::clamp(static_cast<float>(insets.top) * fy, 0.0f, static_cast<float>(h) - bottom);
    const Rect safe{left, bottom, static_cast<float>(w) - left - right, static_cast<float>(h) - bottom - top};

    // Compared before the old values are overwritten; several differences in one commit count as
    // one change.
    if (nw != s.nativeW || nh != s.nativeH || w != s.w || h != s.h || !(safe == s.safe)) ++s.changes;
    s.nativeW = nw, s.nativeH = nh, s.w = w, s.h = h, s.safe = safe;
}

}  // namespace

bool IsPortrait(DeviceOrientation o) { return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown; }
bool IsLandscape(DeviceOrientation o) { return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight; }

const char* OrientationName(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::Portrait: return "Portrait";
        case DeviceOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case DeviceOrientation::LandscapeLeft: return "LandscapeLeft";
        case DeviceOrientation::LandscapeRight: return "LandscapeRight";
        case DeviceOrientation::FaceUp: return "FaceUp";
        case DeviceOrientation::FaceDown: return "FaceDown";
        default: return "Unknown";
    }
}

int Screen::width() { return S().w; }
int Screen::height() { return S().h; }
int Screen::nativeWidth() { return S().nativeW; }
int Screen::nativeHeight() { return S().nativeH; }
Rect Screen::safeArea() { return S().safe; }
DeviceOrientation Screen::deviceOrientation() { return S().sensor; }
ScreenOrientation Screen::orientation() { return S().requested; }
DeviceOrientation Screen::currentOrientation() { return S().shown; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    State& s = S();
    s.requested = orientation;
    // The four fixed orientations have the same numbers, 1 to 4, in both enums, which makes the
    // cast valid. AutoRotation is 5, the number of FaceUp, so it needs its own branch.
    if (orientation == ScreenOrientation::AutoRotation)
        FollowSensor(s);
    else
        s.pendingShown = static_cast<DeviceOrientation>(static_cast<int>(orientation));
}

bool Screen::autorotateToPortrait() { return S().allowPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return S().allowUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return S().allowLeft; }
bool Screen::autorotateToLandscapeRight() { return S().allowRight; }

// Under a fixed orientation the flags are only stored; they take effect once AutoRotation is
// requested.
void Screen::SetAutorotation(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) {
    State& s = S();
    s.allowPortrait = portrait, s.allowUpsideDown = portraitUpsideDown, s.allowLeft = landscapeLeft, s.allowRight = landscapeRight;
    FollowSensor(s);
}

void Screen::SetResolution(int width, int height, bool /*fullScreen*/) {
    State& s = S();
    s.hasResolution = true;
    s.resW = std::max(1, width), s.resH = std::max(1, height);
    // This is the committed native size, so a turn still pending is handled by the swap in Commit.
    s.resNativeW = s.nativeW, s.resNativeH = s.nativeH;
}

float Screen::pixelsPerPoint() { return S().device ? S().device->density : 1.0f; }

void Screen::BeginFrame() { Commit(S()); }

// Commit raises these to at least 1, and does not use them while a simulated phone is set.
void Screen::SetWindowSize(int width, int height) {
    S().windowW = width;
    S().windowH = height;
}

void Screen::SetLetterboxAspect(float widthOverHeight) { S().letterboxAspect = std::max(0.0f, widthOverHeight); }

void Screen::SetSimulatedDevice(const DeviceProfile* profile, bool landscape) {
    State& s = S();
    // The copy is made before the old profile is released, so passing the pointer from
    // simulatedDevice() works.
    s.device = profile ? std::make_unique<DeviceProfile>(*profile) : nullptr;
    s.sensor = landscape ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
    s.pendingShown = s.sensor;
    s.hasResolution = false;
    Commit(s);
}

// The state owns the profile; the pointer is valid until the next SetSimulatedDevice or Reset.
const DeviceProfile* Screen::simulatedDevice() { return S().device.get(); }

void Screen::SetPlatformSafeArea(std::optional<ScreenInsets> insets) { S().platformInsets = insets; }

bool Screen::RotateDevice() {
    State& s = S();
    if (!s.device) return false;
    // Chosen from the committed orientation, so two calls before the next BeginFrame give one
    // quarter turn, not two. The allowed set is not consulted.
    s.sensor = IsLandscape(s.shown) ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
    s.pendingShown = s.sensor;
    return true;
}

void Screen::SetDeviceOrientation(DeviceOrientation orientation) {
    S().sensor = orientation;
    FollowSensor(S());
}

int Screen::changeCount() { return S().changes; }

// Replacing the whole state also drops platform insets, a requested resolution and the sensor
// reading.
void Screen::Reset() {
    S() = State{};
    Commit(S());
    S().changes = 0;
}

}  // namespace Engine
