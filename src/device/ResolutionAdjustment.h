// ResolutionAdjustment: lowers the rendering resolution on devices too slow for the game. When it first
// runs it notes half the screen size of the process's first start, applies the rate stored in the
// settings file (once per process) and, unless only loading, measures the frame rate: after a wait it
// takes the median of a run of frame times, in real time, so slow motion in the game does not look
// like a slow device (frames that follow a rest of the window's loop on a still screen are left out:
// they last as long as the rest). Below 50 frames per second, when the component goes away the resolution drops to
// 80 % and the stored rate shrinks by the same factor for the next run; the rendering size never drops
// below half the first-seen size. A resolution change is written to the event log ("resolution").
// A simulated phone (--device) keeps its rate under a name of its own, so a slow simulated run never
// lowers the rate of the plain window. The player can ask for the full resolution in the settings:
// then the stored rate is 1 and no measurement lowers it again until they switch back to automatic.
// In a phone's browser a game is seldom ended (the page is closed, or stays in memory for days), so
// there a slow measurement lowers the resolution at once, by as many 20 % steps as the measured frame
// rate asks for, stores the lowered rate for the next visit as well, and the measurement goes on in
// the same run (a still title is fast where a busy stage is not) until the rendering size reaches its
// floor (lowersWithinRun).
#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Scheduler.h"

#include <string>
#include <vector>

namespace MyLib {

class ResolutionAdjustment : public Engine::Component {
public:
    static inline const char* SavedRateTag = "SavedRate";
    // The player's choice to keep the full resolution (settings dialog): true when chosen.
    static inline const char* FullResolutionTag = "FullResolution";
    static inline const char* DefaultScreenHalfHeightTag = "DefaultScreenHalfHeight";
    static inline const char* DefaultScreenHalfWidthTag = "DefaultScreenHalfWidth";
    // The stored rate was applied in this process.
    static inline bool isLoadedRate = false;

    // --- configured ---
    bool isLoadOnly = false;        // only apply the stored rate, never measure
    float offsetTime = 2;           // wait before measuring, seconds of real time
    int measurementFrameCount = 90;

    bool downResolution = false;  // the measurement found the device too slow

    // Lower at once and keep measuring, rather than at the end of the run: true in the browser.
    static bool lowersWithinRun;
    // The platform's choice for lowersWithinRun (ResolutionPlatformDesktop.cpp / …Web.cpp).
    static bool PlatformLowersWithinRun();
    // How many 20 % steps take a run measured at `medianFrameTime` seconds a frame to a full frame
    // rate, the time per frame counted as following the number of pixels drawn: at least one, at most
    // as many as reach the floor from anywhere (four: 0.8^4 of a side is below half).
    static int StepsFor(float medianFrameTime);

    // The stored cumulative rate: 1 when absent, unreadable, not a number, ≤ 0 or > 1.
    static float SavedRate();
    // The tag the rate is stored under: SavedRateTag, or "SavedRate@NAME" on the simulated phone NAME.
    static std::string RateTag();
    // Whether the player keeps the full resolution (the measurement then never lowers it).
    static bool KeepsFullResolution();
    // The player's choice: on renders at the full size from the next frame and stores rate 1; off
    // leaves the size as it is and lets the next slow measurement lower it again.
    static void SetKeepFullResolution(bool keep);
    // Renders at `rate` of the current screen size, never below the first-seen half size.
    static void ChangeResolution(float rate);
    // The median-based verdict on a run of frame times (seconds): below 50 frames per second.
    static bool IsTooSlow(std::vector<float> frameTimes);

    void Start() override;
    void OnDestroy() override;

private:
    static void ApplySavedRate();
    // Renders at 0.8^steps of the current size and stores the rate shrunk by the same factor.
    static void Lower(int steps);
    static float Median(std::vector<float> frameTimes);
    void StartMeasuring();
    Engine::Wait Measure();

    Engine::RoutineHandle measurement;
    double waited = 0;  // real seconds of the wait so far
    std::vector<float> frameTimes;
};

}  // namespace MyLib
