// PlaySETimelineClipState: what a PlaySETimelineClip does on a playing timeline: when the playhead
// enters the clip, play its sound once through the sound manager.
#pragma once
#include "engine/anim/Timeline.h"

#include <string>

namespace MyLib {

class PlaySETimelineClipState : public Engine::TimelineClipBehaviour {
public:
    const std::string& PlaySEFilename() const { return playSEFilename; }
    void PlaySEFilename(std::string filename) { playSEFilename = std::move(filename); }
    void OnClipStart(Engine::Object* binding) override;

private:
    std::string playSEFilename;
};

}  // namespace MyLib
