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
    Engine::Input::multiTouchEnabled = false;
    return instance != nullptr;
}

}  // namespace Project::Common
