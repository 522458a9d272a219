/*
 * Feeds the unscaled frame time to the sound output at frame end.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"

namespace Engine {

void AudioModule::EndFrame() { AudioSystem::Update(Time::unscaledDeltaTime()); }

}  // namespace Engine
