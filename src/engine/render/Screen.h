// Screen: the game's screen as the platform reports it: its size in pixels, the safe area left free by
// notches, rounded corners and gesture bars, the orientation the device is held in and the one the
// screen shows, the orientations auto-rotation may turn to, and the rendering resolution.
//
// Where the numbers come from (the platform side, below the game's view):
// - a plain desktop window: the window is the screen and all of it is safe. A landscape window shows a
//   portrait screen of the letterbox proportions, centred, with bars at the sides (never cropped,
//   never stretched);
// - a simulated phone (--device): a DeviceProfile gives the pixel size, the safe areas of both forms,
//   the notch and the corners; Ctrl+R turns the phone a quarter turn (RotateDevice);
// - a platform that knows its own insets (the browser's env(safe-area-inset-*)): SetPlatformSafeArea.
//
// Changes of orientation and resolution asked for during a frame take effect at the start of the next
// one (BeginFrame), so that every camera and canvas of a frame sees one size; `orientation()` reads
// back the requested value at once. One per process (a declared singleton), main thread only.
#pragma once
#include "engine/core/Math.h"

#include <optional>
#include <string>

namespace Engine {

struct DeviceProfile;

// How the device is held, as its sensors report it (the platform's values).
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

// The orientation the screen is set to show; AutoRotation follows the device within the allowed set.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

bool IsPortrait(DeviceOrientation o);
bool IsLandscape(DeviceOrientation o);
const char* OrientationName(DeviceOrientation o);

// Distances from the screen's edges that content should keep clear of, pixels.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    // --- what the game reads ---
    // The size the game renders at, pixels (after a resolution change).
    static int width();
    static int height();
    // The size before any resolution change, in the current orientation, pixels.
    static int nativeWidth();
    static int nativeHeight();
    // The safe area in pixels of `width()` × `height()`, origin bottom-left.
    static Rect safeArea();
    static DeviceOrientation deviceOrientation();
    // The requested orientation (AutoRotation, or a fixed one).
    static ScreenOrientation orientation();
    // The orientation the screen shows now (never AutoRotation).
    static DeviceOrientation currentOrientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotation(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);
    // Renders at width × height pixels from the next frame on (each at least 1, at most the native
    // size). The desktop never goes full screen; the flag is kept for the phone's call.
    static void SetResolution(int width, int height, bool fullScreen);
    // Whether the start-up splash is still showing (never on the desktop).
    static bool splashScreenShowing() { return false; }
    // The physical size of one point (density-independent pixel), pixels.
    static float pixelsPerPoint();

    // --- the platform side ---
    // Commits the changes asked for during the last frame; the frame loop calls it at each frame start.
    static void BeginFrame();
    // The window's (or headless surface's) drawable size in pixels; the plain screen follows it.
    static void SetWindowSize(int width, int height);
    // Width ÷ height of the portrait screen a landscape window letterboxes to; 0 turns letterboxing off.
    static void SetLetterboxAspect(float widthOverHeight);
    // Runs the screen as this simulated phone (copied), held in landscape when `landscape`; null: none.
    static void SetSimulatedDevice(const DeviceProfile* profile, bool landscape = false);
    static const DeviceProfile* simulatedDevice();
    // Insets a platform reports for the current orientation (the browser), native pixels; they replace
    // the simulated phone's.
    static void SetPlatformSafeArea(std::optional<ScreenInsets> insets);
    // Turns the simulated phone a quarter turn: a portrait screen to LandscapeLeft, a landscape one back
    // to Portrait. The screen turns with it (as a phone does until the game's orientation rule answers).
    // False when there is no simulated phone.
    static bool RotateDevice();
    // What the sensors report (tests: FaceUp and friends).
    static void SetDeviceOrientation(DeviceOrientation orientation);
    // Incremented whenever the committed size, orientation or safe area changes.
    static int changeCount();
    // Start-up values: no simulated phone, a 750 × 1334 window, no letterbox, all rotations allowed.
    static void Reset();
};

}  // namespace Engine
