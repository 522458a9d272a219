/*
 * Keeps the start-up state in two process-wide variables and turns each level notice into an
 * event-log entry. Readiness is worked out from the frame count when asked, so nothing has to run
 * per frame. Notices are written whether or not Initialize was called.
 */
#include "device/PublisherSdk.h"

#include "engine/app/EventLog.h"
#include "engine/time/Time.h"

namespace Project::Game {
namespace {
bool gInitialized = false;
int64_t gReadyFrame = 0;

void Notice(const char* name, int stage) { Engine::EventLog::Emit("sdk", {{"notice", name}, {"stage", stage}}); }
}  // namespace

bool PublisherSdk::IsReady() { return gInitialized && Engine::Time::frameCount() >= gReadyFrame; }
bool PublisherSdk::IsInitialized() { return gInitialized; }

void PublisherSdk::Initialize() {
    if (gInitialized) return;
    gInitialized = true;
    // Called in frame 100 this gives 103, the first frame in which IsReady is true.
    gReadyFrame = Engine::Time::frameCount() + kFramesUntilReady;
}

void PublisherSdk::LevelStarted(int stage) { Notice("level_started", stage); }
void PublisherSdk::LevelCompleted(int stage) { Notice("level_completed", stage); }
void PublisherSdk::LevelFailed(int stage) { Notice("level_failed", stage); }

void PublisherSdk::Reset() {
    gInitialized = false;
    gReadyFrame = 0;
}

}  // namespace Project::Game
