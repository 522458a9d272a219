#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
struct Clocks {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedUnscaledDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 0;  // 0: none
    double time = 0;
    double fixedTime = 0;  // game time the physics steps taken so far covered
    double realtime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixed = false;
    double fixedStepEnd = 0;  // game seconds from this frame's start to the end of the running step
    Time::ScaleListener listener = nullptr;
};
Clocks c;
}  // namespace

float Time::deltaTime() { return c.deltaTime; }
float Time::unscaledDeltaTime() { return c.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return c.smoothDeltaTime; }
float Time::fixedDeltaTime() { return c.fixedDeltaTime; }
double Time::fixedTime() { return c.fixedTime; }
void Time::setFixedDeltaTime(float seconds) {
    // A step of zero or less would make the physics loop spin forever.
    c.fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f;
}
float Time::fixedUnscaledDeltaTime() { return c.fixedUnscaledDeltaTime; }
float Time::timeScale() { return c.timeScale; }
void Time::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    bool changed = scale != c.timeScale;
    c.timeScale = scale;
    if (changed && c.listener) c.listener(scale);
}
double Time::time() { return c.time; }
double Time::realtimeSinceStartup() { return c.realtime; }
int64_t Time::frameCount() { return c.frameCount; }
int Time::targetFrameRate() { return c.targetFrameRate; }
void Time::setTargetFrameRate(int fps) { c.targetFrameRate = fps > 0 ? fps : 60; }
bool Time::inFixedTimeStep() { return c.inFixed; }

namespace {
float Limited(float unscaled) { return c.maximumDeltaTime > 0 ? std::min(unscaled, c.maximumDeltaTime) : unscaled; }
}  // namespace

float Time::maximumDeltaTime() { return c.maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) { c.maximumDeltaTime = seconds > 0 ? seconds : 0; }

float Time::realFrameScale() {
    const float frames = Limited(c.unscaledDeltaTime) * static_cast<float>(kReferenceFrameRate);
    // A reference frame is exactly one, so a game at 60 fps computes what it always did.
    return std::fabs(frames - 1.0f) < 1e-4f ? 1.0f : frames;
}

float Time::frameScale() { return c.timeScale > 0 ? realFrameScale() : 0.0f; }

void Time::BeginFrame(double unscaledSeconds) {
    c.frameCount++;
    c.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    c.realtime += unscaledSeconds;
    c.deltaTime = Limited(static_cast<float>(unscaledSeconds)) * c.timeScale;
    c.time += c.deltaTime;
    // Exponential average over roughly the last ten frames.
    c.smoothDeltaTime = c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * 0.2f;
}

void Time::BeginFixedStep(double unscaledStep) {
    c.inFixed = true;
    c.fixedTime += c.fixedDeltaTime;
    c.fixedUnscaledDeltaTime = static_cast<float>(unscaledStep);
}

void Time::EndFixedStep() { c.inFixed = false; }

void Time::SetFixedStepEnd(double gameSecondsIntoFrame) { c.fixedStepEnd = gameSecondsIntoFrame; }

float Time::referenceFrameDeltaTime() {
    const float frames = frameScale();
    return frames > 0 ? c.deltaTime / frames : 0.0f;
}

int Time::fixedStepReferenceFrame() {
    const float frame = referenceFrameDeltaTime();
    if (!c.inFixed || !(frame > 0)) return 0;
    // The step runs in the first 60 fps frame whose end covers the step's end; a sliver of rounding
    // never pushes a 60 fps step into a frame of its own.
    const double covered = std::ceil(c.fixedStepEnd / static_cast<double>(frame) - 1e-4);
    return static_cast<int>(std::clamp(covered - 1.0, 0.0, 1000.0));
}

void Time::Reset() {
    // The listener is wiring, not clock state, so it survives the reset.
    ScaleListener l = c.listener;
    c = Clocks{};
    c.listener = l;
}

void Time::SetScaleListener(ScaleListener listener) { c.listener = listener; }

}  // namespace Engine
