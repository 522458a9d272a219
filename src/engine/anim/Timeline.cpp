/*
 * Plays timed clips and tells each clip's behaviour when the playhead goes in or out. Play sizes
 * the inside table to the asset, Update compares it with the playhead and reports just the
 * changes, and Stop closes what is still open. The asset's tracks and clips must therefore keep
 * their number and order while playing.
 */
#include "engine/anim/Timeline.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {

// The latest clip end over all tracks: a clip at 0 for 2 s and one at 5 for 1 s give 6. Without
// clips it is 0.
double TimelineAsset::Duration() const {
    double d = 0;
    for (const auto& t : outputs)
        for (const auto& c : t.clips) d = std::max(d, c.start + c.duration);
    return d;
}

// Tracks are matched by address, so a track that moves in memory loses its binding. The target is
// kept as an id and looked up at each use.
void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* target) {
    for (auto& b : bindings)
        if (b.track == track) {
            b.target = target ? target->id() : ObjectId{};
            return;
        }
    bindings.push_back({track, target ? target->id() : ObjectId{}});
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    for (const auto& b : bindings)
        if (b.track == track) return Object::Find(b.target);
    return nullptr;
}

void PlayableDirector::Awake() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    if (!playableAsset) return;
    playhead = 0;
    playing = true;
    inside.assign(playableAsset->outputs.size(), {});
    for (size_t i = 0; i < playableAsset->outputs.size(); ++i) inside[i].assign(playableAsset->outputs[i].clips.size(), false);
    // Evaluates time 0 at once, so clips that start there begin within this call.
    Update();
}

void PlayableDirector::Stop() {
    if (!playing) return;
    // Cleared before the callbacks, so a behaviour that calls Stop again returns at once.
    playing = false;
    for (size_t i = 0; i < inside.size(); ++i)
        for (size_t k = 0; k < inside[i].size(); ++k)
            if (inside[i][k]) {
                inside[i][k] = false;
                const auto& track = playableAsset->outputs[i];
                if (track.clips[k].behaviour) track.clips[k].behaviour->OnClipEnd(GetGenericBinding(&track));
            }
}

void PlayableDirector::Update() {
    if (!playing || !playableAsset) return;
    // Evaluates the clips at the playhead, then advances it on the scaled clock.
    for (size_t i = 0; i < playableAsset->outputs.size(); ++i) {
        const auto& track = playableAsset->outputs[i];
        Object* binding = GetGenericBinding(&track);
        for (size_t k = 0; k < track.clips.size(); ++k) {
            const auto& clip = track.clips[k];
            // The floor of 1e-6 lets a clip of zero length contain the playhead: with start 0 it
            // is entered at time 0.
            bool in = playhead >= clip.start && playhead < clip.start + std::max(clip.duration, 1e-6);
            if (in != inside[i][k]) {
                inside[i][k] = in;
                if (clip.behaviour) {
                    if (in) clip.behaviour->OnClipStart(binding);
                    else clip.behaviour->OnClipEnd(binding);
                }
            }
        }
    }
    if (playhead >= playableAsset->Duration()) {
        Stop();
        return;
    }
    playhead += Time::deltaTime();
}

REGISTER_COMPONENT(PlayableDirector, "PlayableDirector") { t.Field("playOnAwake", &PlayableDirector::playOnAwake); }

}  // namespace Engine
