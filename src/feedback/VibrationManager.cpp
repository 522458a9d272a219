/*
 * Keeps one on/off switch, stored under the key "Vibration", in front of the native vibration
 * call. The named patterns pass through PlayVibration, which checks the switch before it logs or
 * vibrates.
 */
#include "feedback/VibrationManager.h"

#include "device/NativeUtils.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "feedback/FeedbackSettings.h"

namespace MyLib {

void VibrationManager::Awake() {
    // When CheckInstance returns true the stored switch is not read, and isEnable keeps its
    // initial true.
    if (CheckInstance()) return;
    isEnable = FeedbackSettings::LoadBool("Vibration", true);
}

void VibrationManager::SaveEnable(bool enable) {
    FeedbackSettings::SaveBool("Vibration", enable);
    isEnable = enable;
}

void VibrationManager::PlayVibration(VibrationType vibrationType) {
    if (!isEnable) return;
    const std::string_view name = VibrationTypeName(vibrationType);
    if (name.empty() || vibrationType == VibrationType::None) return;
    // The event is emitted before the native call, so a pattern whose vibration then fails with
    // NativeBridgeError is in the event log as well.
    Engine::EventLog::Emit("vibration", {{"type", std::string(name)}});
    try {
        NativeUtils::PlayVibration(vibrationType);
    } catch (const NativeBridgeError& e) {
        Engine::Log::Warning(std::string("vibration failed: ") + e.what());
    }
}

}  // namespace MyLib

using MyLib::VibrationManager;
REGISTER_COMPONENT(VibrationManager, "VibrationManager") {
    t.Method("PlayVibrationOnce", &VibrationManager::PlayVibrationOnce);
    t.Method("PlayVibrationOnceStrong", &VibrationManager::PlayVibrationOnceStrong);
    t.Method("PlayVibrationOnceWeak", &VibrationManager::PlayVibrationOnceWeak);
    t.Method("PlayVibrationDoubleStrong", &VibrationManager::PlayVibrationDoubleStrong);
    t.Method("PlayVibrationDoubleWeak", &VibrationManager::PlayVibrationDoubleWeak);
    t.Method("PlayVibrationTriple", &VibrationManager::PlayVibrationTriple);
}
