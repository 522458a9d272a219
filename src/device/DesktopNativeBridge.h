// DesktopNativeBridge: the bridge on this machine and in the browser, acting as a current phone (API
// level 34). Its vibrator is the device's own where there is one (navigator.vibrate in a phone's
// browser), else every effect turns into a rumble of the first connected game controller, strength and
// length by pattern, and otherwise into one log line; its screen is the window's size in pixels (or
// the simulated device's, when one is set). Built on FakeNativeBridge's model of the phone's classes.
#pragma once
#include "device/FakeNativeBridge.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct _SDL_GameController;

namespace MyLib {

class DesktopNativeBridge : public NativeBridge {
public:
    DesktopNativeBridge();
    ~DesktopNativeBridge() override;
    DesktopNativeBridge(const DesktopNativeBridge&) = delete;
    DesktopNativeBridge& operator=(const DesktopNativeBridge&) = delete;

    // Where the screen's pixel size comes from (tests); unset: the engine's Screen (the window or the
    // simulated phone).
    void SetScreenSource(std::function<std::pair<float, float>()> source) { screenSource = std::move(source); }

    // Rumble of one vibration: motor strengths 0..1 and length in milliseconds.
    struct Rumble {
        float low = 0.0f;
        float high = 0.0f;
        uint32_t milliseconds = 0;
    };
    static Rumble RumbleFor(const FakeNativeBridge::Vibration& vibration);
    // The same vibration for a device's own vibrator: on and off times in milliseconds, starting with
    // on (a double click is two pulses).
    static std::vector<uint32_t> PatternFor(const FakeNativeBridge::Vibration& vibration);

    BridgeObject FindClass(const std::string& className) override { return phone.FindClass(className); }
    BridgeValue GetStatic(BridgeObject type, const std::string& field) override {
        Refresh();
        return phone.GetStatic(type, field);
    }
    BridgeValue CallStatic(BridgeObject type, const std::string& method, const std::vector<BridgeValue>& args) override {
        return phone.CallStatic(type, method, args);
    }
    BridgeValue Call(BridgeObject object, const std::string& method, const std::vector<BridgeValue>& args) override;
    void Release(BridgeObject object) override { phone.Release(object); }

private:
    // Takes the clock, the OS level and the sizes from this machine and the simulated phone.
    void Refresh();
    void Vibrate(const FakeNativeBridge::Vibration& vibration);
    std::pair<float, float> ScreenPixels() const;

    FakeNativeBridge phone;
    std::function<std::pair<float, float>()> screenSource;
    _SDL_GameController* controller = nullptr;
};

}  // namespace MyLib
