/*
 * Passes an orientation to the calls from content as a JSON number and to the code listeners as
 * the enum itself.
 */
#include "device/ChangeDeviceOrientationEvent.h"

namespace MyLib {

void ChangeDeviceOrientationEvent::Invoke(Engine::DeviceOrientation orientation) const {
    const Engine::Json arg = static_cast<int>(orientation);
    // A call whose target is gone or whose method is unset is skipped.
    for (const auto& c : configured.calls)
        if (Engine::Component* t = c.target.get(); t && c.method) c.method->call(t, arg);
    auto copy = listeners;  // a listener may add or remove listeners
    for (const auto& f : copy) f(orientation);
}

void FromJson(const Engine::Json& j, ChangeDeviceOrientationEvent& out, Engine::LoadContext& ctx) {
    Engine::FromJson(j, out.configured, ctx);
}

}  // namespace MyLib
