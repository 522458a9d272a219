/*
 * Pins down when component hooks run and in which order: within a frame, on activation, on
 * destruction and for components created midway. Probes write each hook as "tag.Hook" into the
 * fixture's journal, and a test steps frames and then compares the lines. Take empties the
 * journal, so calling it after the setup leaves just the lines the next action causes. Handles to
 * destroyed objects are checked along the way.
 */
#include "EngineFixture.h"
#include "engine/core/Probe.h"
#include "engine/routine/Scheduler.h"
#include "engine/time/Time.h"

using Engine::GameObject;
using Engine::World;
using Strings = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
protected:
    Journal j;
};

TEST_F(LifecycleTest, FrameRunsHooksInTheDocumentedOrder) {
    Probe* p = MakeProbe(j, "a");
    // A routine waiting for frames and one for the end of the frame, to place them in the order.
    int frameResumes = 0;
    // The first call happens at Start and only sets up the wait; from the second call on, each
    // resume is logged. The counters are captured by reference and must outlive the frames run
    // below.
    Engine::Scheduler::Start(p, [&]() {
        if (frameResumes++ > 0) j.Add("routine.frame");
        return Engine::Wait::NextFrame();
    });
    int endResumes = 0;
    Engine::Scheduler::Start(p, [&]() {
        if (endResumes++ > 0) j.Add("routine.end");
        return Engine::Wait::EndOfFrame();
    });
    int physicsResumes = 0;
    Engine::Scheduler::Start(p, [&]() {
        if (physicsResumes++ > 0) j.Add("routine.physics");
        return Engine::Wait::PhysicsStep();
    });
    // Drops the Awake and OnEnable lines that MakeProbe recorded.
    j.Take();
    // 0.02 s physics step, 0.025 s frame: exactly one physics step in the first frame.
    Engine::Time::setFixedDeltaTime(0.02f);
    Frames(1, 0.025);
    EXPECT_EQ(j.Take(), (Strings{"a.Start", "a.FixedUpdate", "routine.physics", "a.Update", "routine.frame",
                                 "a.LateUpdate", "a.OnGUI", "routine.end"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheAccumulatedScaledTime) {
    Probe* p = MakeProbe(j, "a");
    (void)p;
    Engine::Time::setFixedDeltaTime(0.02f);
    Frames(1, 0.05);  // 2 steps, 0.01 s left over
    Frames(1, 0.01);  // 1 step
    Engine::Time::setTimeScale(0);
    // At normal speed these frames would add 0.15 s, enough for seven more steps.
    Frames(3, 0.05);  // frozen: none
    int fixed = 0;
    for (const auto& l : j.lines) fixed += l == "a.FixedUpdate";
    EXPECT_EQ(fixed, 3);
}

TEST_F(LifecycleTest, DeactivatingASubtreeDisablesEveryActiveComponentOnce) {
    Probe* root = MakeProbe(j, "root");
    Probe* child = MakeProbe(j, "child", &root->transform());
    Probe* hidden = MakeProbe(j, "hidden", &child->transform());
    // Switched off on its own account, so toggling the root must neither disable nor enable it
    // again.
    hidden->gameObject()->SetActive(false);
    j.Take();

    root->gameObject()->SetActive(false);
    EXPECT_EQ(j.Take(), (Strings{"root.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent, which is why it
    // returns with the root.
    EXPECT_TRUE(child->gameObject()->activeSelf());

    root->gameObject()->SetActive(true);
    EXPECT_EQ(j.Take(), (Strings{"root.OnEnable", "child.OnEnable"}));
    EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectFirstBecomesActive) {
    GameObject* go = GameObject::Create("late");
    // Must come before AddComponent, which would otherwise run Awake at once, before the journal
    // is set.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->journal = &j;
    p->tag = "late";
    Frames(1);
    EXPECT_TRUE(j.Take().empty());
    go->SetActive(true);
    EXPECT_EQ(j.Take(), (Strings{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // Start is not part of activation; it waits for the next frame and comes before that frame's
    // other hooks.
    EXPECT_EQ(j.Take().front(), "late.Start");
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    Probe* p = MakeProbe(j, "a");
    // Uses up the one Start, so that the count at the end can show it doesn't run again.
    Frames(1);
    j.Take();
    p->setEnabled(false);
    Frames(2);
    EXPECT_EQ(j.Take(), (Strings{"a.OnDisable"}));
    p->setEnabled(true);
    Frames(1);
    auto lines = j.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "a.OnEnable");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.Start"), 0) << "Start runs once per component";
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoEmpty) {
    Probe* parent = MakeProbe(j, "parent");
    Probe* child = MakeProbe(j, "child", &parent->transform());
    Engine::Ref<GameObject> parentRef(parent->gameObject());
    Engine::Ref<Probe> childRef(child);
    Frames(1);
    j.Take();

    World::Destroy(parent->gameObject());
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // Flushing directly, without a frame, keeps Update and the other frame hooks out of the
    // journal.
    World::Get().FlushDestroys();
    // The whole subtree is disabled before anything in it gets OnDestroy, parents first in both
    // passes.
    EXPECT_EQ(j.Take(), (Strings{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    Frames(1);
    EXPECT_TRUE(j.Take().empty());
}

TEST_F(LifecycleTest, AHandleToAReusedSlotStaysEmpty) {
    GameObject* a = GameObject::Create("a");
    Engine::Ref<GameObject> ra(a);
    World::DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // likely takes the freed slot
    // The handle must stay empty whether or not b took the slot, so the test holds in either case.
    EXPECT_FALSE(ra);
    EXPECT_EQ(Engine::Ref<GameObject>(b).get(), b);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Engine::Component {
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            auto* p = gameObject()->AddComponent<Probe>();
            // Set after AddComponent has returned, so the spawned probe's Awake and OnEnable go
            // unrecorded; Start is its first line.
            p->journal = j;
            p->tag = "spawned";
        }
    };
    auto* go = GameObject::Create("s");
    go->AddComponent<Spawner>()->j = &j;
    Frames(1);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "spawned.Update"), 0);
    Frames(1);
    // The journal was not emptied after the first frame, so this holds the lines of both.
    auto lines = j.Take();
    auto start = std::find(lines.begin(), lines.end(), "spawned.Start");
    auto update = std::find(lines.begin(), lines.end(), "spawned.Update");
    ASSERT_NE(start, lines.end());
    EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, AwakeOfAnInstantiatedParentSeesItsChildrenActive) {
    struct Looker : Engine::Component {
        bool childActive = false;
        size_t children = 0;
        void Awake() override {
            // Relies on a child being there already, so the test builds the tree under an inactive
            // root and activates it last.
            childActive = transform().GetChild(0)->gameObject()->activeInHierarchy();
            children = gameObject()->GetComponentsInChildren<Probe>().size();
        }
    };
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    auto* looker = root->AddComponent<Looker>();
    auto* child = GameObject::Create("child", &root->transform());
    child->AddComponent<Probe>();
    root->SetActive(true);
    // Activation has to mark the whole subtree active before the first Awake runs.
    EXPECT_TRUE(looker->childActive);
    EXPECT_EQ(looker->children, 1u);
}
