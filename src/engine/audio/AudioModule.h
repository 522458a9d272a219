// AudioModule: the frame loop's hook into the sound output. At the end of every frame it advances the
// AudioSystem by the frame's real length, so that in a headless run the loopback device renders
// exactly the virtual clock's time and "is this sound still playing" follows the frames.
#pragma once
#include "engine/app/Runtime.h"

namespace Engine {

class AudioModule : public EngineModule {
public:
    void EndFrame() override;
};

}  // namespace Engine
