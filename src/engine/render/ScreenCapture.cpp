/*
 * Turns one readback of a drawn frame into PNG files and, on request, a copy in memory.
 * CaptureScreenshot writes from that copy or queues its path, and FrameRendered serves the queue.
 * Each frame should end in FrameRendered or FrameSkipped, since both drop the earlier copy.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {
struct State {
    bool keepThisFrame = false;
    std::vector<std::string> pending;
    // The picture of the last frame drawn, when KeepFrame asked for it.
    std::vector<uint8_t> kept;
    int keptWidth = 0, keptHeight = 0;
    int64_t keptFrame = -1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void ScreenCapture::KeepFrame() { S().keepThisFrame = true; }

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    State& s = S();
    // The frame number keeps out an older picture: a copy from frame 41 is not used in frame 42,
    // where the path is queued instead.
    if (s.keptFrame == Time::frameCount() && !s.kept.empty()) {
        PngFile::Write(path, s.kept.data(), s.keptWidth, s.keptHeight);
        return;
    }
    s.pending.push_back(path);
}

size_t ScreenCapture::pendingCount() { return S().pending.size(); }
void ScreenCapture::Reset() { S() = State{}; }

bool ScreenCapture::FrameWanted() { return S().keepThisFrame || !S().pending.empty(); }

void ScreenCapture::FrameRendered(RenderDevice& device, int64_t frame) {
    State& s = S();
    const bool keep = s.keepThisFrame;
    // The request holds for one frame, even when the readback below fails.
    s.keepThisFrame = false;
    s.kept.clear();
    s.keptFrame = -1;
    if (!keep && s.pending.empty()) return;
    std::vector<uint8_t> pixels = device.ReadPixels();
    if (pixels.empty()) return;  // the device refused; pending captures wait for the next frame
    const int w = device.width(), h = device.height();
    std::vector<std::string> pending;
    pending.swap(s.pending);
    for (const auto& path : pending) PngFile::Write(path, pixels.data(), w, h);
    if (keep) {
        // Moved only after the files are written, because they read the same pixels.
        s.kept = std::move(pixels);
        s.keptWidth = w;
        s.keptHeight = h;
        s.keptFrame = frame;
    }
}

void ScreenCapture::FrameSkipped() {
    State& s = S();
    s.keepThisFrame = false;
    s.kept.clear();
    s.keptFrame = -1;
}

}  // namespace Engine
