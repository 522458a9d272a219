// SEInfo: one timed sound of a PlaySE component, edited per scene object: after `delay` seconds play
// the clip at `filename` once (time ≤ 0), or every `interval` seconds until `time` seconds have passed.
// All seconds of scaled game time.
#pragma once
#include <string>

namespace MyLib {

struct SEInfo {
    float delay = 0.0f;
    float time = 0.0f;
    float interval = 0.0f;
    std::string filename;
    int maxCount = 0;

    float Delay() const { return delay; }
    float Time() const { return time; }
    float Interval() const { return interval; }
    const std::string& Filename() const { return filename; }
    int MaxCount() const { return maxCount; }
};

}  // namespace MyLib
