/*
 * Compares the device's UTC clock with network time and hands the outcome to the callers that
 * asked for it. Awake and the return from the background both go through BeginTimeValidation,
 * which either settles OffLine on the spot or starts a scheduler routine that retries. That
 * routine ends in OnNetworkTime or OnNoAnswer, which set state and result before Finish logs them
 * and serves callbackList. While state is Requesting a new caller joins that list; otherwise it is
 * answered from the stored result.
 */
#include "device/TimeValidator.h"

#include "common/ActionExtensions.h"
#include "device/DeviceClock.h"
#include "device/NtpRequest.h"
#include "device/NtpServer.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/core/Registry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace MyLib {
namespace {

constexpr int kAttempts = 3;
constexpr int32_t kFirstTimeoutMilliseconds = 3000;
constexpr int32_t kTimeoutGrowth = 5;

// Servers on this machine need no network; --offline (a forced answer) still wins.
bool CanReachServers() {
    if (auto forced = Engine::Application::internetReachabilityOverride()) return *forced;
    const auto& servers = NtpServer::Configured();
    // all_of is true for an empty list, so having no servers configured does not count as offline
    // here, and BeginTimeValidation reaches its own test for that case.
    const bool allLocal = std::all_of(servers.begin(), servers.end(), [](const NtpServer& s) { return s.IsLocal(); });
    return allLocal || Engine::Application::internetReachable();
}

}  // namespace

std::string_view TimeValidateStateName(TimeValidateState state) {
    switch (state) {
        case TimeValidateState::Requesting: return "Requesting";
        case TimeValidateState::Succeeded: return "Succeeded";
        case TimeValidateState::Failed: return "Failed";
    }
    return "Requesting";
}

std::string_view TimeValidationResultName(TimeValidationResult result) {
    switch (result) {
        case TimeValidationResult::Success: return "Success";
        case TimeValidationResult::OffLine: return "OffLine";
        case TimeValidationResult::TimeOut: return "TimeOut";
        case TimeValidationResult::HardwareTimeShiftFaster: return "HardwareTimeShiftFaster";
        case TimeValidationResult::HardwareTimeShiftLater: return "HardwareTimeShiftLater";
    }
    return "Success";
}

void TimeValidator::Awake() {
    if (CheckInstance()) return;
    routine = BeginTimeValidation();
}

void TimeValidator::OnApplicationPause(bool paused) {
    // Losing focus pauses the game too; only going to the background (minimised, hidden) restarts the check.
    if (paused && Engine::Application::isInBackground() && !inBackground) {
        // Remembers that the check was stopped, so further pause events while hidden do nothing
        // and only the matching return starts a new check.
        inBackground = true;
        Engine::Scheduler::Stop(routine);
        routine = {};
        // Back to Requesting, so a caller arriving while the game is hidden queues for the next
        // check instead of getting the earlier result.
        state = TimeValidateState::Requesting;
    } else if (!paused && inBackground && !Engine::Application::isInBackground()) {
        inBackground = false;
        routine = BeginTimeValidation();
    }
}

std::optional<TimeValidateHandle> TimeValidator::TimeValidation(Callback callback) {
    if (state != TimeValidateState::Requesting) {
        callback(result);
        return std::nullopt;
    }
    const uint64_t id = nextRequestId++;
    callbackList.emplace_back(id, std::move(callback));
    // The handle may outlive the validator, so the closure tests a Ref before use. It finds the
    // entry by id because positions shift as others are erased; once Finish has taken the list,
    // withdrawing does nothing.
    Engine::Ref<TimeValidator> self(this);
    return TimeValidateHandle([self, id] {
        TimeValidator* validator = self.get();
        if (!validator) return;
        auto& list = validator->callbackList;
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; });
        if (it != list.end()) list.erase(it);
    });
}

Engine::RoutineHandle TimeValidator::BeginTimeValidation() {
    if (!CanReachServers()) {
        state = TimeValidateState::Failed;
        result = TimeValidationResult::OffLine;
        Engine::EventLog::Emit("time_validation", {{"result", std::string(TimeValidationResultName(result))},
                                                   {"state", std::string(TimeValidateStateName(state))}});
        return {};
    }
    if (NtpServer::Configured().empty()) return {};
    return TimeValidation([this](NtpDateTime t, const NtpServer& server) { OnNetworkTime(t, server.ToString()); },
                          [this] { OnNoAnswer(); });
}

// The lambda keeps its place in Progress between frames. The first pass starts a request with 3000
// ms and later passes wait while it runs. When it ends unanswered, attempts drops from 3 to 2, the
// time-out becomes 15000 ms and the same pass starts the next request.
Engine::RoutineHandle TimeValidator::TimeValidation(std::function<void(NtpDateTime, const NtpServer&)> succeededCallback,
                                                    std::function<void()> failedCallback) {
    struct Progress {
        int attempts = kAttempts;
        int32_t timeout = kFirstTimeoutMilliseconds;
        bool answered = false;  // shared with the query's callback, which may outlive this routine
        Engine::RoutineHandle waiting;
    };
    auto progress = std::make_shared<Progress>();
    return Engine::Scheduler::Start(this, [this, progress, succeededCallback, failedCallback]() {
        Progress& p = *progress;
        if (p.waiting) {
            if (Engine::Scheduler::IsRunning(p.waiting)) return Engine::Wait::NextFrame();
            p.waiting = {};
            --p.attempts;
            p.timeout *= kTimeoutGrowth;
        }
        // Tested before the attempts: an answer to the last request also leaves attempts at 0 and
        // would otherwise be reported as a time-out.
        if (p.answered) return Engine::Wait::Done();
        if (p.attempts <= 0) {
            failedCallback();
            return Engine::Wait::Done();
        }
        auto request = NtpRequest::Create();
        // The query's routine keeps the request alive, and calls back from inside it.
        NtpRequest* asked = request.get();
        // The failure handler can be empty because a request that ends without an answer simply
        // leaves answered false for the next pass to find.
        p.waiting = request->GetNetworkTime(
            this,
            [progress, succeededCallback, asked](NtpDateTime t) {
                progress->answered = true;
                succeededCallback(t, *asked->CurrentServer());
            },
            ActionExtensions::EmptyAction, p.timeout);
        return Engine::Wait::NextFrame();
    });
}

// A positive offset means the device is ahead. With a boundary of 5, a device at 12:06 against
// network time 12:00 is 6 minutes off and gives HardwareTimeShiftLater. Fractions of a minute
// count, so 5.5 fails while exactly 5 succeeds.
void TimeValidator::OnNetworkTime(NtpDateTime networkTime, const std::string& server) {
    const NtpDateTime now = DeviceClock::UtcNow();
    const auto offset = now - networkTime;
    const double diffMinutes = std::abs(std::chrono::duration<double, std::ratio<60>>(offset).count());
    if (diffMinutes <= static_cast<double>(boundaryMinutes)) {
        state = TimeValidateState::Succeeded;
        result = TimeValidationResult::Success;
    } else {
        state = TimeValidateState::Failed;
        result = networkTime < now ? TimeValidationResult::HardwareTimeShiftLater : TimeValidationResult::HardwareTimeShiftFaster;
    }
    Finish(server, offset.count());
}

void TimeValidator::OnNoAnswer() {
    state = TimeValidateState::Failed;
    result = TimeValidationResult::TimeOut;
    Finish(std::nullopt, std::nullopt);
}

void TimeValidator::Finish(std::optional<std::string> server, std::optional<int64_t> offsetMilliseconds) {
    nlohmann::ordered_json fields = {{"result", std::string(TimeValidationResultName(result))},
                                     {"state", std::string(TimeValidateStateName(state))}};
    if (server) fields["server"] = *server;
    if (offsetMilliseconds) fields["offset_ms"] = *offsetMilliseconds;
    Engine::EventLog::Emit("time_validation", std::move(fields));
    // The list is moved out first, so a callback that asks again or withdraws a request cannot
    // change the vector being walked.
    auto callers = std::move(callbackList);
    callbackList.clear();
    for (auto& [id, callback] : callers) callback(result);
}

}  // namespace MyLib

using MyLib::TimeValidator;
REGISTER_COMPONENT(TimeValidator, "TimeValidator") { t.Field("boundaryMinutes", &TimeValidator::boundaryMinutes); }
