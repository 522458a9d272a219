// Timeline: a minimal timeline player. A TimelineAsset has named output tracks; each track has clips
// (start and duration in seconds) whose behaviour is told when the playhead enters and leaves them, and
// a track can be bound to an object (the track's source object). PlayableDirector plays an asset on
// the scaled clock.
#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// What a clip does while the playhead is inside it. `binding` is the track's bound object (or null).
class TimelineClipBehaviour {
public:
    virtual ~TimelineClipBehaviour() = default;
    virtual void OnClipStart(Object* /*binding*/) {}
    virtual void OnClipEnd(Object* /*binding*/) {}
};

struct TimelineClip {
    double start = 0;     // seconds from the timeline's start
    double duration = 0;  // seconds
    std::shared_ptr<TimelineClipBehaviour> behaviour;
};

struct TrackAsset {
    std::string streamName;  // the output's name, used to bind it
    std::vector<TimelineClip> clips;
};

struct TimelineAsset {
    std::vector<TrackAsset> outputs;
    double Duration() const;
};

class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = false;

    void SetGenericBinding(const TrackAsset* track, Object* target);
    Object* GetGenericBinding(const TrackAsset* track) const;
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    double time() const { return playhead; }

    void Awake() override;
    void Update() override;

private:
    struct Binding {
        const TrackAsset* track;
        ObjectId target;
    };
    std::vector<Binding> bindings;
    std::vector<std::vector<bool>> inside;  // per track, per clip: playhead inside it
    double playhead = 0;
    bool playing = false;
};

}  // namespace Engine
