/*
 * Exercises the routine scheduler by stepping whole frames and counting how often each routine's
 * callable runs. A routine is a callable that returns a Wait after each step; Start runs the first
 * step at once and the frame loop runs the later ones when their wait is over. Counter supplies a
 * routine that does not end by itself, so a count that stands still shows that something else
 * ended it. Because of the step inside Start, a counter is one ahead of the frames that have
 * passed.
 */
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/core/Probe.h"
#include "engine/routine/Scheduler.h"

using Engine::Scheduler;
using Engine::Wait;

class SchedulerTest : public EngineFixture {
protected:
    // A routine that counts its resumptions every frame, forever.
    static Engine::RoutineHandle Counter(Engine::Component* owner, int& count) {
        // The callable holds a reference to the caller's count, so that variable must outlive the
        // last resumption.
        return Scheduler::Start(owner, [&count]() {
            ++count;
            return Wait::NextFrame();
        });
    }
};

TEST_F(SchedulerTest, RoutinesEndSilentlyWhenTheOwnerIsDeactivatedAndDoNotResume) {
    auto* go = Engine::GameObject::Create("owner");
    auto* c = go->AddComponent<Probe>();
    int count = 0;
    auto h = Counter(c, count);
    EXPECT_EQ(count, 1) << "the first step runs inside Start";
    Frames(2);
    EXPECT_EQ(count, 3);
    // Deactivation ends the routine rather than pausing it: after reactivation two more frames
    // leave the count at 3, one from Start and two from the frames before.
    go->SetActive(false);
    EXPECT_FALSE(Scheduler::IsRunning(h));
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(count, 3);
}

TEST_F(SchedulerTest, RoutinesEndWhenTheOwnerIsDestroyedButNotWhenItIsOnlyDisabled) {
    auto* go = Engine::GameObject::Create("owner");
    auto* c = go->AddComponent<Probe>();
    int count = 0;
    auto h = Counter(c, count);
    // Disabling the component alone leaves the routine running, so this frame takes the count from
    // 1 to 2.
    c->setEnabled(false);
    Frames(1);
    EXPECT_EQ(count, 2);
    Engine::World::Destroy(go);
    Frames(1);  // destroyed at the end of this frame (it still resumed during it)
    Frames(1);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(Scheduler::IsRunning(h));
    Scheduler::Stop(h);  // a finished handle is safe
}

TEST_F(SchedulerTest, StartingOnAnInactiveObjectIsRefused) {
    auto* go = Engine::GameObject::Create("owner");
    auto* c = go->AddComponent<Probe>();
    go->SetActive(false);
    Engine::LogCapture log;
    int count = 0;
    auto h = Counter(c, count);
    EXPECT_FALSE(h);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(SchedulerTest, SecondsWaitOnScaledTimeAndConditionsOnEveryFrame) {
    auto* c = Engine::GameObject::Create("owner")->AddComponent<Probe>();
    int secondsDone = 0, untilDone = 0;
    bool flag = false;
    // The first call returns the wait and the second finishes. The flag sits behind a shared
    // pointer because a lambda that is not mutable cannot change its own copies, but can write
    // through a pointer.
    auto firstS = std::make_shared<bool>(true);
    Scheduler::Start(c, [&, firstS]() {
        if (*firstS) {
            *firstS = false;
            return Wait::Seconds(0.5);
        }
        ++secondsDone;
        return Wait::Done();
    });
    auto firstU = std::make_shared<bool>(true);
    Scheduler::Start(c, [&, firstU]() {
        if (*firstU) {
            *firstU = false;
            return Wait::Until([&] { return flag; });
        }
        ++untilDone;
        return Wait::Done();
    });
    Engine::Time::setTimeScale(0.5f);
    Frames(9, 0.1);  // 0.45 s of game time
    EXPECT_EQ(secondsDone, 0);
    // The tenth frame brings game time to 10 × 0.1 × 0.5 = 0.5 s, the full length of the wait.
    Frames(1, 0.1);
    EXPECT_EQ(secondsDone, 1);
    EXPECT_EQ(untilDone, 0);
    // Setting the flag resumes nothing by itself; the condition is tested on the next frame.
    flag = true;
    Frames(1);
    EXPECT_EQ(untilDone, 1);
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

TEST_F(SchedulerTest, AFailingStepEndsOnlyItsRoutine) {
    auto* c = Engine::GameObject::Create("owner")->AddComponent<Probe>();
    Engine::LogCapture log;
    int other = 0;
    Counter(c, other);
    auto first = std::make_shared<bool>(true);
    // The first call merely waits, so the throw comes from a resumption within the frame loop and
    // not from Start.
    auto h = Scheduler::Start(c, [first]() -> Wait {
        if (*first) {
            *first = false;
            return Wait::NextFrame();
        }
        throw std::runtime_error("boom");
    });
    Frames(2);
    EXPECT_FALSE(Scheduler::IsRunning(h));
    // One step at the start and one in each of two frames: the throw did not cost the other
    // routine a step.
    EXPECT_EQ(other, 3);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(SchedulerTest, ARoutineInAReusedSlotResumesOncePerFrame) {
    auto* c = Engine::GameObject::Create("owner")->AddComponent<Probe>();
    int first = 0, second = 0;
    auto h = Counter(c, first);
    Scheduler::Stop(h);   // its slot is free but it still waits in the frame list
    Counter(c, second);   // takes the same slot
    // If the stale list entry also resumed the slot's new occupant, second would reach 1 + 2 × 3 =
    // 7.
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4) << "once at start, then once per frame";
}
