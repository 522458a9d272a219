#include "flow/InitializeRuntimeSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace Project::Common {

bool InitializeRuntimeSettings::Initialize() {
    Engine::GameObject* instance = nullptr;
    {
        // The loading handle is released when this block ends; the instance stays.
        auto handle = Engine::Assets::Load<Engine::ObjectTemplateAsset>(kStartupObjectAddress);
        if (handle) instance = handle->Instantiate();
    }
    if (instance) Engine::World::Get().DontDestroyOnLoad(instance);
    Engine::Time::setTargetFrameRate(60);
    // A frame longer than 0.1 s (a hitch, a device slower than 10 fps) plays as 0.1 s of game time: the
    // game slows down rather than moving the car in leaps, and a per-frame push scaled by the frame's
    // game time is never more than six 60 fps pushes at once.
    Engine::Time::setMaximumDeltaTime(kMaximumFrameSeconds);
    Engine::Input::multiTouchEnabled = false;
    return instance != nullptr;
}

}  // namespace Project::Common
