// A routine stopped while it waits leaves its place in the waiting list; a routine started later in
// the same slot must still run once per frame, not once for each routine that ever used the slot.
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Scheduler.h"

namespace {

class SchedulerSlotReuseTest : public EngineFixture {};

TEST_F(SchedulerSlotReuseTest, RoutineInAReusedSlotResumesOncePerFrame) {
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<Engine::Component>();
    int stale = 0, fresh = 0;
    for (int i = 0; i < 3; ++i) {  // three routines stopped while waiting, each freeing the same slot
        auto h = Engine::Scheduler::Start(owner, [&] {
            ++stale;
            return Engine::Wait::NextFrame();
        });
        Engine::Scheduler::Stop(h);
    }
    Engine::Scheduler::Start(owner, [&] {
        ++fresh;
        return Engine::Wait::NextFrame();
    });
    fresh = 0;
    stale = 0;
    Frames(4);
    EXPECT_EQ(fresh, 4);
    EXPECT_EQ(stale, 0);
}

}  // namespace
