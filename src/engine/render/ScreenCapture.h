// ScreenCapture: the platform's screen capture, writing PNG files. CaptureScreenshot(path) captures the
// frame that has just been drawn when it is called at the end of a frame whose picture was kept
// (KeepFrame earlier in that frame), and otherwise the next frame that is drawn. The file appears whole
// (see PngFile) on the main thread, during the frame loop. Headless runs skip drawing frames nobody
// looks at: a pending capture or a kept frame makes the frame loop draw.
// State is process-wide (a declared singleton of the frame loop); main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class RenderDevice;

class ScreenCapture {
public:
    // Draws this frame and keeps its picture, for a capture asked for at its end. Call before rendering.
    static void KeepFrame();
    // Captures the screen into the PNG file `path` (see above).
    static void CaptureScreenshot(const std::string& path);
    // Captures waiting for the next drawn frame.
    static size_t pendingCount();
    // Drops pending captures and the kept picture (tests, a fresh runtime).
    static void Reset();

    // --- driven by the frame loop ---
    // Whether this frame must be drawn for a capture.
    static bool FrameWanted();
    // After the frame's drawing, before presentation: keeps its picture and writes pending captures.
    static void FrameRendered(RenderDevice& device, int64_t frame);
    // A frame that was not drawn: the picture kept from an earlier frame no longer shows the screen.
    static void FrameSkipped();
};

}  // namespace Engine
