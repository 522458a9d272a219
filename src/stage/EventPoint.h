// EventPoint: a marked point of interest inside a stage (a respawn point or a slow area). Its location
// is the world position of its scene object; the stage gathers every active point when it starts.
#pragma once
#include "engine/core/Component.h"
#include "stage/StageEventType.h"

namespace Project::Game {

class EventPoint : public Engine::Component {
public:
    StageEventType EventType() const { return _eventType; }
    // Called once by the stage when it starts; a plain point has nothing to prepare.
    virtual void Init() {}

    // Configured.
    StageEventType _eventType = StageEventType::Respawn;
};

}  // namespace Project::Game
