/*
 * Copies the sound address into a newly allocated state for each clip made, so changing the asset
 * later leaves existing clips alone.
 */
#include "feedback/PlaySETimelineClip.h"

namespace MyLib {

std::shared_ptr<PlaySETimelineClipState> PlaySETimelineClip::CreatePlayable() const {
    auto state = std::make_shared<PlaySETimelineClipState>();
    state->PlaySEFilename(playSEFilename);
    return state;
}

Engine::TimelineClip PlaySETimelineClip::MakeClip(double start, double duration) const {
    return Engine::TimelineClip{start, duration, CreatePlayable()};
}

}  // namespace MyLib
