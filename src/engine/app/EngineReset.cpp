#include "engine/app/EngineReset.h"

#include "engine/app/Application.h"
#include "engine/app/FrameRest.h"
#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"

namespace Engine {

void ResetAll() {
    // Objects first: their destroy hooks still find the modules and clocks they were made with.
    World::Reset();  // with the scheduler's routines and the tweens
    Runtime::RemoveAllModules();
    Runtime::ResetAccumulator();
    Time::Reset();
    Input::Reset();
    FrameRest::Reset();
    ScreenCapture::Reset();
    Application::ResetQuit();
    Application::ResetFailure();
}

}  // namespace Engine
