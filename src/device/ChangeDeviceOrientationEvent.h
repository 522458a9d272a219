// ChangeDeviceOrientationEvent: an event whose listeners receive one device orientation: calls
// configured in content ([{"target": ref, "method": "Name"}], the method taking the orientation or
// nothing) and listeners added by code, in that order.
#pragma once
#include "engine/core/Registry.h"
#include "engine/render/Screen.h"

#include <functional>
#include <vector>

// Content names the orientations as the platform does ("Portrait", "LandscapeLeft", ...).
ENGINE_ENUM_NAMES(Engine::DeviceOrientation, {"Unknown", Engine::DeviceOrientation::Unknown},
                  {"Portrait", Engine::DeviceOrientation::Portrait},
                  {"PortraitUpsideDown", Engine::DeviceOrientation::PortraitUpsideDown},
                  {"LandscapeLeft", Engine::DeviceOrientation::LandscapeLeft},
                  {"LandscapeRight", Engine::DeviceOrientation::LandscapeRight},
                  {"FaceUp", Engine::DeviceOrientation::FaceUp}, {"FaceDown", Engine::DeviceOrientation::FaceDown});

namespace MyLib {

class ChangeDeviceOrientationEvent {
public:
    void AddListener(std::function<void(Engine::DeviceOrientation)> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke(Engine::DeviceOrientation orientation) const;
    size_t ConfiguredCount() const { return configured.ConfiguredCount(); }

    Engine::PersistentEvent configured;  // the calls from content; their own "arg" is not used
    std::vector<std::function<void(Engine::DeviceOrientation)>> listeners;
};

void FromJson(const Engine::Json& j, ChangeDeviceOrientationEvent& out, Engine::LoadContext& ctx);

}  // namespace MyLib
