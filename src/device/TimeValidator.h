// TimeValidator: checks whether the device clock can be trusted. It asks a network time server (up to
// three attempts of 3, 15 and 75 s per server, both configured servers in turn) and compares the answer
// with the device's UTC clock: within `boundaryMinutes` either way is Success. The outcome is kept and
// handed to every caller of TimeValidation(callback): at once when known, else when the running check
// ends. A check starts when the validator is created and again each time the application returns from
// the background; going to the background stops the running check and keeps the waiting callers.
// Nothing is shown to the player; each outcome is written to the event log ("time_validation").
// A singleton on the application-wide object; main thread only (the network query's worker thread is
// NtpRequest's own).
#pragma once
#include "device/NtpPacket.h"
#include "device/NtpServer.h"
#include "device/TimeValidateHandle.h"
#include "device/TimeValidateState.h"
#include "device/TimeValidationResult.h"
#include "engine/routine/Scheduler.h"
#include "common/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MyLib {

class TimeValidator : public SingletonBehaviour<TimeValidator> {
public:
    static constexpr const char* kFullTypeName = "MyLib.TimeValidator";
    using Callback = std::function<void(TimeValidationResult)>;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Hands the result to `callback`: now (and no handle) when a check has finished, else when the
    // running one does; the handle withdraws the request.
    std::optional<TimeValidateHandle> TimeValidation(Callback callback);
    // Starts a check; empty when the network is not reachable (result OffLine, nobody is called) or when
    // no time server is configured (headless runs without --ntp-server: nothing is checked).
    Engine::RoutineHandle BeginTimeValidation();
    // The validation routine: attempts with growing time-outs until one is answered.
    Engine::RoutineHandle TimeValidation(std::function<void(NtpDateTime, const NtpServer&)> succeededCallback,
                                         std::function<void()> failedCallback);

    TimeValidateState State() const { return state; }
    TimeValidationResult Result() const { return result; }
    size_t WaitingCallers() const { return callbackList.size(); }

    // Largest accepted difference between device and network time, minutes (inclusive).
    float boundaryMinutes = 5.0f;

private:
    void OnNetworkTime(NtpDateTime networkTime, const std::string& server);
    void OnNoAnswer();
    void Finish(std::optional<std::string> server, std::optional<int64_t> offsetMilliseconds);

    TimeValidateState state = TimeValidateState::Requesting;
    std::vector<std::pair<uint64_t, Callback>> callbackList;  // waiting callers, by request id, in order
    TimeValidationResult result = TimeValidationResult::Success;
    Engine::RoutineHandle routine;
    uint64_t nextRequestId = 1;
    bool inBackground = false;
};

}  // namespace MyLib
