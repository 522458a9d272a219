// The device-clock check end to end on loopback: real UDP to small in-test servers, with the tick
// source and the device clock injected, so the whole 186 s retry ladder runs in milliseconds of real
// time. Covers the boundary, rejected replies and the fall-back to the second server, the time-outs,
// the waiting callers, and the background / foreground cycle.
// Labels: outside-input
#include "EngineFixture.h"
#include "device/DeviceClock.h"
#include "device/LoopbackNtpServer.h"
#include "device/NtpRequest.h"
#include "device/TimeValidator.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"

#include <chrono>
#include <thread>

using namespace MyLib;
using namespace std::chrono;
using Answer = LoopbackNtpServer::Answer;
using Json = nlohmann::ordered_json;

namespace {

const NtpDateTime kNetworkTime = NtpDateTime(sys_days(year(2024) / 5 / 1).time_since_epoch() + hours(12));

struct Owner : Engine::Component {};

}  // namespace

class TimeValidatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedServers = NtpServer::Configured();
        DeviceClock::Set([this] { return deviceNow; }, [this] { return tick; });
        Engine::EventLog::SetListener([this](const Json& e) { events.push_back(e); });
        Engine::Application::ClearInternetReachableOverride();
        Engine::Application::SetInBackground(false);
    }
    void TearDown() override {
        EngineFixture::TearDown();  // ends the routines, and with them the requests' workers
        Engine::EventLog::SetListener(nullptr);
        DeviceClock::Set(nullptr, nullptr);
        NtpServer::Configure(savedServers);
        Engine::Application::ClearInternetReachableOverride();
        Engine::Application::SetInBackground(false);
    }

    TimeValidator* Create(std::vector<NtpServer> servers) {
        NtpServer::Configure(std::move(servers));
        return Engine::GameObject::Create("TimeValidator")->AddComponent<TimeValidator>();
    }

    // Runs frames until `done`; the tick source moves on by `stepMs` per frame while `advance()` says so
    // and every datagram sent has reached its server (so a time-out never overtakes a request still on
    // its way; a test also holds the clock while an answer is on its way). Gives up after 5 s real time.
    bool RunUntil(const std::function<bool()>& done, int64_t stepMs, const std::function<bool()>& advance = [] { return true; }) {
        const auto deadline = steady_clock::now() + seconds(5);
        while (!done()) {
            if (steady_clock::now() > deadline) return false;
            Frames(1);
            const bool settled = NtpRequest::AttemptsLaunched() == NtpRequest::RequestsSent() &&
                                 NtpRequest::RequestsSent() - sentBefore == LoopbackNtpServer::TotalRequests() - receivedBefore;
            if (settled && advance()) tick += stepMs;
            std::this_thread::sleep_for(microseconds(200));
        }
        return true;
    }

    std::vector<Json> Named(const std::string& name) const {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }

    NtpDateTime deviceNow = kNetworkTime;
    int64_t tick = 1'000'000;
    std::vector<Json> events;
    std::vector<NtpServer> savedServers;
    int64_t sentBefore = NtpRequest::RequestsSent();
    int64_t receivedBefore = LoopbackNtpServer::TotalRequests();
};

TEST_F(TimeValidatorTest, TheDeviceClockPassesWithinFiveMinutesEitherWayBoundaryIncluded) {
    LoopbackNtpServer server(Answer::Good, kNetworkTime);
    struct Case {
        milliseconds deviceAhead;
        TimeValidationResult expected;
    };
    const Case cases[] = {
        {minutes(4) + seconds(59), TimeValidationResult::Success},
        {minutes(5), TimeValidationResult::Success},
        {-minutes(5), TimeValidationResult::Success},
        {milliseconds(0), TimeValidationResult::Success},
        {minutes(5) + milliseconds(1), TimeValidationResult::HardwareTimeShiftLater},
        {minutes(5) + seconds(1), TimeValidationResult::HardwareTimeShiftLater},
        {-minutes(6), TimeValidationResult::HardwareTimeShiftFaster},
    };
    for (const Case& c : cases) {
        events.clear();
        deviceNow = kNetworkTime + c.deviceAhead;
        TimeValidator* validator = Create({server.Address()});
        ASSERT_TRUE(RunUntil([&] { return validator->State() != TimeValidateState::Requesting; }, 0));
        const auto ahead = c.deviceAhead.count();
        EXPECT_EQ(validator->Result(), c.expected) << ahead << " ms ahead";
        const bool success = c.expected == TimeValidationResult::Success;
        EXPECT_EQ(validator->State(), success ? TimeValidateState::Succeeded : TimeValidateState::Failed);
        const auto logged = Named("time_validation");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0]["result"], std::string(TimeValidationResultName(c.expected)));
        EXPECT_EQ(logged[0]["state"], success ? "Succeeded" : "Failed");
        EXPECT_EQ(logged[0]["server"], server.Address().ToString());
        EXPECT_EQ(logged[0]["offset_ms"], ahead) << "device minus network time";
        Engine::World::DestroyImmediate(validator->gameObject());
    }
}

TEST_F(TimeValidatorTest, ARejectedReplyCountsAsNoAnswerAndTheSecondServerIsAsked) {
    struct Case {
        Answer answer;
        const char* reason;
    };
    const Case cases[] = {
        {Answer::Short, "too_short"},         {Answer::WrongOriginate, "wrong_originate"},
        {Answer::Stratum0, "kiss_of_death"},  {Answer::Mode3, "not_server_mode"},
        {Answer::Leap3, "unsynchronised"},
    };
    LoopbackNtpServer good(Answer::Good, kNetworkTime);
    for (const Case& c : cases) {
        events.clear();
        LoopbackNtpServer bad(c.answer, kNetworkTime + hours(3));  // would fail the check if believed
        const int goodBefore = good.Requests();
        TimeValidator* validator = Create({bad.Address(), good.Address()});
        // The clock waits until the bad reply was thrown away, then runs out the first server's time.
        ASSERT_TRUE(RunUntil([&] { return validator->State() != TimeValidateState::Requesting; }, 500,
                             [&] { return !Named("ntp_reply_rejected").empty() && good.Requests() == goodBefore; }))
            << c.reason;
        const auto rejected = Named("ntp_reply_rejected");
        ASSERT_EQ(rejected.size(), 1u) << c.reason;
        EXPECT_EQ(rejected[0]["server"], bad.Address().ToString());
        EXPECT_EQ(rejected[0]["reason"], c.reason);
        EXPECT_EQ(validator->Result(), TimeValidationResult::Success) << c.reason;
        EXPECT_EQ(Named("time_validation").at(0)["server"], good.Address().ToString()) << c.reason;
        EXPECT_EQ(bad.Requests(), 1);
        EXPECT_EQ(good.Requests(), goodBefore + 1);
        Engine::World::DestroyImmediate(validator->gameObject());
    }
}

TEST_F(TimeValidatorTest, ASilentFirstServerHandsOverToTheSecondAfterItsTimeOut) {
    LoopbackNtpServer silent(Answer::Silent), good(Answer::Good, kNetworkTime);
    const int64_t start = tick;
    int64_t answeredAt = 0;
    TimeValidator* validator = Create({silent.Address(), good.Address()});
    validator->TimeValidation([&](TimeValidationResult) { answeredAt = tick; });
    ASSERT_TRUE(RunUntil([&] { return answeredAt != 0; }, 100, [&] { return good.Requests() == 0; }));
    EXPECT_EQ(validator->Result(), TimeValidationResult::Success);
    EXPECT_GT(answeredAt - start, 3000) << "the first server had its whole 3 s";
    EXPECT_LE(answeredAt - start, 3200);
    EXPECT_EQ(silent.Requests(), 1);
    EXPECT_EQ(good.Requests(), 1);
}

TEST_F(TimeValidatorTest, TwoSilentServersTimeOutAfterTheWholeLadder) {
    LoopbackNtpServer first(Answer::Silent), second(Answer::Silent);
    const int64_t start = tick;
    int64_t answeredAt = 0;
    TimeValidator* validator = Create({first.Address(), second.Address()});
    validator->TimeValidation([&](TimeValidationResult) { answeredAt = tick; });
    ASSERT_TRUE(RunUntil([&] { return answeredAt != 0; }, 1000));
    EXPECT_EQ(validator->Result(), TimeValidationResult::TimeOut);
    EXPECT_EQ(validator->State(), TimeValidateState::Failed);
    // Three attempts of 3, 15 and 75 s per server, both servers in each: 186 s, plus one frame step per wait.
    EXPECT_GE(answeredAt - start, 186'000);
    EXPECT_LE(answeredAt - start, 186'000 + 6 * 1000);
    EXPECT_EQ(first.Requests(), 3);
    EXPECT_EQ(second.Requests(), 3);
    const auto logged = Named("time_validation");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["result"], "TimeOut");
    EXPECT_FALSE(logged[0].contains("server"));
    EXPECT_FALSE(logged[0].contains("offset_ms"));
}

TEST_F(TimeValidatorTest, CallersHearTheResultOnceAndWithdrawnCallersNothing) {
    LoopbackNtpServer server(Answer::Good, kNetworkTime);
    // By name: the system resolver, IPv4 first (the server listens on 127.0.0.1 only).
    TimeValidator* validator = Create({{"localhost", server.Address().port}});
    std::vector<TimeValidationResult> heardA, heardB, heardLate;
    auto a = validator->TimeValidation([&](TimeValidationResult r) { heardA.push_back(r); });
    auto b = validator->TimeValidation([&](TimeValidationResult r) { heardB.push_back(r); });
    ASSERT_TRUE(a && b);
    b->Remove();
    b->Remove();  // a second Remove does nothing
    EXPECT_EQ(validator->WaitingCallers(), 1u);
    ASSERT_TRUE(RunUntil([&] { return validator->State() != TimeValidateState::Requesting; }, 0));
    Frames(3);
    EXPECT_EQ(heardA, std::vector<TimeValidationResult>{TimeValidationResult::Success});
    EXPECT_TRUE(heardB.empty());
    a->Remove();  // after the fact: harmless
    auto late = validator->TimeValidation([&](TimeValidationResult r) { heardLate.push_back(r); });
    EXPECT_FALSE(late.has_value()) << "a known result is given at once";
    EXPECT_EQ(heardLate, std::vector<TimeValidationResult>{TimeValidationResult::Success});
    TimeValidateHandleExtensions::StopRoutine(late);  // absent handle: nothing happens
}

TEST_F(TimeValidatorTest, OfflineSendsNothingAndAnswersOffLineAtOnce) {
    LoopbackNtpServer server(Answer::Good, kNetworkTime);
    Engine::Application::SetInternetReachable(false);  // --offline
    TimeValidator* validator = Create({server.Address()});
    EXPECT_EQ(validator->State(), TimeValidateState::Failed);
    EXPECT_EQ(validator->Result(), TimeValidationResult::OffLine);
    std::vector<TimeValidationResult> heard;
    EXPECT_FALSE(validator->TimeValidation([&](TimeValidationResult r) { heard.push_back(r); }).has_value());
    EXPECT_EQ(heard, std::vector<TimeValidationResult>{TimeValidationResult::OffLine});
    Frames(10);
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_EQ(server.Requests(), 0) << "offline means no packet";
    ASSERT_EQ(Named("time_validation").size(), 1u);
    EXPECT_EQ(Named("time_validation")[0]["result"], "OffLine");
}

TEST_F(TimeValidatorTest, TheBackgroundStopsTheCheckKeepsTheCallersAndTheForegroundStartsAnother) {
    LoopbackNtpServer silent(Answer::Silent), good(Answer::Good, kNetworkTime);
    TimeValidator* validator = Create({silent.Address()});
    std::vector<TimeValidationResult> heard;
    validator->TimeValidation([&](TimeValidationResult r) { heard.push_back(r); });
    ASSERT_TRUE(RunUntil([&] { return silent.Requests() == 1; }, 0));

    // Losing focus alone is not the background: the check goes on.
    Engine::World::Get().SendApplicationPause(true);
    Engine::World::Get().SendApplicationPause(false);
    Engine::Input::Inject({Engine::InputEventType::Background, {}});
    Frames(1);
    EXPECT_TRUE(Engine::Application::isInBackground());
    EXPECT_EQ(validator->State(), TimeValidateState::Requesting);
    // The whole ladder passes in the background: the stopped check ends nobody's wait.
    tick += 400'000;
    Frames(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Named("time_validation").empty());
    EXPECT_EQ(validator->WaitingCallers(), 1u);

    NtpServer::Configure({good.Address()});
    Engine::Input::Inject({Engine::InputEventType::Foreground, {}});
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 0));
    EXPECT_EQ(heard, std::vector<TimeValidationResult>{TimeValidationResult::Success});
    EXPECT_EQ(good.Requests(), 1);
    EXPECT_EQ(silent.Requests(), 1) << "the first check was asked once, and never again";
}

TEST_F(TimeValidatorTest, AQueryUnderWayRefusesASecondStartAndClosesAtOnce) {
    LoopbackNtpServer silent(Answer::Silent);
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<Owner>();
    auto request = NtpRequest::Create({silent.Address()});
    int failed = 0;
    auto handle = request->GetNetworkTime(owner, [](NtpDateTime) {}, [&] { ++failed; }, 3000);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(RunUntil([&] { return silent.Requests() == 1; }, 0));
    EXPECT_FALSE(request->GetNetworkTime(owner, [](NtpDateTime) {}, [] {}, 10)) << "an attempt is under way";
    EXPECT_TRUE(request->IsThreadRunning());

    const auto before = steady_clock::now();
    request->CloseRequest();  // the worker is blocked waiting for a reply that never comes
    EXPECT_LT(steady_clock::now() - before, milliseconds(500));
    // The waiting routine still runs its time-out (the first call's 3 s), then gives up once.
    ASSERT_TRUE(RunUntil([&] { return failed > 0; }, 1000));
    Frames(3);
    EXPECT_EQ(failed, 1);
}
