// VibrationManager: the switchable front of the device vibration. While switched on, each pattern goes
// to NativeUtils and is written to the event log; while off, nothing vibrates. The switch is stored
// in the settings file ("Vibration") by SaveEnable and read when the manager is created. A singleton
// on the application-wide object; main thread only.
#pragma once
#include "device/VibrationType.h"
#include "common/SingletonBehaviour.h"

namespace MyLib {

class VibrationManager : public SingletonBehaviour<VibrationManager> {
public:
    static constexpr const char* kFullTypeName = "MyLib.VibrationManager";

    void Awake() override;

    bool IsEnable() const { return isEnable; }
    // Sets the switch for this run only (nothing is stored).
    void IsEnable(bool enable) { isEnable = enable; }
    // Stores the switch, then sets it.
    void SaveEnable(bool enable);

    void PlayVibrationOnce() { PlayVibration(VibrationType::Once); }
    void PlayVibrationOnceStrong() { PlayVibration(VibrationType::OnceStrong); }
    void PlayVibrationOnceWeak() { PlayVibration(VibrationType::OnceWeak); }
    void PlayVibrationDoubleStrong() { PlayVibration(VibrationType::DoubleStrong); }
    void PlayVibrationDoubleWeak() { PlayVibration(VibrationType::DoubleWeak); }
    void PlayVibrationTriple() { PlayVibration(VibrationType::Triple); }
    // A failing vibrator is logged, never passed on: a game event must not stop for it.
    void PlayVibration(VibrationType vibrationType);

private:
    bool isEnable = true;
};

}  // namespace MyLib
