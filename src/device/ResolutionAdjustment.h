// ResolutionAdjustment: lowers the rendering resolution on devices too slow for the game. When it first
// runs it notes half the screen size of the process's first start, applies the rate stored in the
// settings file (once per process) and, unless only loading, measures the frame rate: after a wait it
// takes the median of a run of frame times, in real time, so slow motion in the game does not look
// like a slow device. Below 50 frames per second, when the component goes away the resolution drops to
// 80 % and the stored rate shrinks by the same factor for the next run; the rendering size never drops
// below half the first-seen size. A resolution change is written to the event log ("resolution").
#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Scheduler.h"

#include <vector>

namespace MyLib {

class ResolutionAdjustment : public Engine::Component {
public:
    static inline const char* SavedRateTag = "SavedRate";
    static inline const char* DefaultScreenHalfHeightTag = "DefaultScreenHalfHeight";
    static inline const char* DefaultScreenHalfWidthTag = "DefaultScreenHalfWidth";
    // The stored rate was applied in this process.
    static inline bool isLoadedRate = false;

    // --- configured ---
    bool isLoadOnly = false;        // only apply the stored rate, never measure
    float offsetTime = 2;           // wait before measuring, seconds of real time
    int measurementFrameCount = 90;

    bool downResolution = false;  // the measurement found the device too slow

    // The stored cumulative rate: 1 when absent, unreadable, not a number, ≤ 0 or > 1.
    static float SavedRate();
    // Renders at `rate` of the current screen size, never below the first-seen half size.
    static void ChangeResolution(float rate);
    // The median-based verdict on a run of frame times (seconds): below 50 frames per second.
    static bool IsTooSlow(std::vector<float> frameTimes);

    void Start() override;
    void OnDestroy() override;

private:
    static void ApplySavedRate();
    Engine::Wait Measure();

    Engine::RoutineHandle measurement;
    double waited = 0;  // real seconds of the wait so far
    std::vector<float> frameTimes;
};

}  // namespace MyLib
