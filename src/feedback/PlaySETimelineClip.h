// PlaySETimelineClip: a timeline clip that plays a sound when the playhead reaches it. The asset keeps
// the clip's sound address; each timeline that uses it gets its own PlaySETimelineClipState.
#pragma once
#include "feedback/PlaySETimelineClipState.h"

#include <memory>
#include <string>

namespace MyLib {

class PlaySETimelineClip {
public:
    std::string playSEFilename;  // configured per clip

    std::shared_ptr<PlaySETimelineClipState> CreatePlayable() const;
    // A timeline clip starting at `start` seconds for `duration` seconds, behaving as this asset says.
    Engine::TimelineClip MakeClip(double start, double duration) const;
};

}  // namespace MyLib
