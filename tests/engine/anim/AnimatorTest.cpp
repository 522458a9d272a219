// Animation state machines: parameter and exit-time transitions, cross-fades in normalised and
// fixed time, normalised time, keyframed properties, layers, events, sampled states, and content in JSON.
#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/TemplateLoader.h"

#include <limits>

using namespace Engine;

namespace {
// Records the animation events it is sent.
class EventProbe : public Component {
public:
    // Kept in call order, with the handler's name as prefix, so one comparison checks the order,
    // the handler and the argument.
    std::vector<std::string> calls;
    void OnText(const std::string& s) { calls.push_back("text:" + s); }
    void OnCount(int i) { calls.push_back("count:" + std::to_string(i)); }
    // Scaled to a whole number to keep float formatting out of the expected text: 0.25 becomes
    // "amount:25".
    void OnAmount(float f) { calls.push_back("amount:" + std::to_string(static_cast<int>(f * 100))); }
    void OnBare() { calls.push_back("bare"); }
};
// Animation events name their handler by string, so a handler has to be registered here under that
// name to be found.
REGISTER_COMPONENT(EventProbe, "AnimatorTestEventProbe") {
    t.Method("OnText", &EventProbe::OnText);
    t.Method("OnCount", &EventProbe::OnCount);
    t.Method("OnAmount", &EventProbe::OnAmount);
    t.Method("OnBare", &EventProbe::OnBare);
}

// An empty path animates the Animator's own object; a name such as "Child" animates that child
// instead.
AnimationCurveBinding Curve(AnimatedProperty p, std::vector<AnimationKey> keys, std::string path = "") {
    return {std::move(path), p, std::move(keys)};
}
// The threshold matters to comparisons such as Greater, Less and Equals; If conditions leave it at
// 0.
TransitionCondition When(std::string p, ConditionMode m, float threshold = 0) { return {std::move(p), m, threshold}; }

// Idle (loops, x = 0) → Walk on "speed" > 0.5, Walk → Idle on "speed" < 0.5; Jump on trigger from any
// state, back to Idle at its end; Hidden when "hide" is true.
std::shared_ptr<AnimatorController> Machine() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"speed", AnimatorParameterType::Float}, {"jump", AnimatorParameterType::Trigger},
                     {"hide", AnimatorParameterType::Bool}, {"level", AnimatorParameterType::Int}};
    AnimatorLayer base;
    base.name = "Base";
    // A single key holds x at 0 for the whole state, which gives the cross-fade test a plain zero
    // to blend towards.
    AnimatorState idle{"Idle", 1, 1, true, {Curve(AnimatedProperty::Position, {{0, {0, 0, 0, 0}}})}, {}, {}};
    idle.transitions.push_back({"Walk", {When("speed", ConditionMode::Greater, 0.5f)}, false, 1, 0, false, 0});
    idle.transitions.push_back({"Hidden", {When("hide", ConditionMode::If)}, false, 1, 0, false, 0});
    // x rises by 10 a second from 10 to 30 over the 2 s loop. The tests' numbers rest on this:
    // 12.5 at 0.25 s, 20 at 1 s.
    AnimatorState walk{"Walk", 2, 1, true, {Curve(AnimatedProperty::Position, {{0, {10, 0, 0, 0}}, {2, {30, 0, 0, 0}}})}, {}, {}};
    walk.transitions.push_back({"Idle", {When("speed", ConditionMode::Less, 0.5f)}, false, 1, 0, false, 0});
    AnimatorState jump{"Jump", 0.5f, 1, false, {Curve(AnimatedProperty::Scale, {{0, {1, 1, 1, 0}}, {0.5f, {2, 2, 1, 0}}})}, {}, {}};
    // With no conditions, the exit time alone decides. It is normalised, so 1 means the end of
    // Jump's 0.5 s.
    jump.transitions.push_back({"Idle", {}, true, 1, 0, false, 0});
    // A key value of 0 on the Active property switches the object at that path off.
    AnimatorState hidden{"Hidden", 1, 1, false, {Curve(AnimatedProperty::Active, {{0, {0, 0, 0, 0}}}, "Child")}, {}, {}};
    // The order matters: Idle comes first and is where the layer starts, as no default is named,
    // and the event test reaches Walk as states[1].
    base.states = {idle, walk, jump, hidden};
    // Jump can be entered from any state, whereas Hidden is reachable from Idle only.
    base.anyStateTransitions.push_back({"Jump", {When("jump", ConditionMode::If)}, false, 1, 0, false, 0});
    AnimatorLayer glow;
    glow.name = "Glow";
    AnimatorState pulse{"Pulse", 1, 1, true, {Curve(AnimatedProperty::Rotation, {{0, {0, 0, 0, 0}}, {1, {90, 0, 0, 0}}})}, {}, {}};
    AnimatorState high{"High", 1, 1, false, {}, {}, {}};
    // Both layers read the same parameters but each keeps its own current state, so level moves
    // this layer without disturbing Base.
    pulse.transitions.push_back({"High", {When("level", ConditionMode::Equals, 3)}, false, 1, 0, false, 0});
    glow.states = {pulse, high};
    c->layers = {base, glow};
    return c;
}
}  // namespace

// Gives each test a new hero, child and controller, so a test may change the controller's states
// without affecting the next. Time is advanced by calling Step directly, which makes every
// expected value follow from the seconds passed in.
class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("Hero");
        // The name and the parent both matter, since Hidden's curve finds this object through the
        // path "Child".
        child = GameObject::Create("Child", &go->transform());
        animator = go->AddComponent<Animator>();
        animator->controller = Machine();
    }
    std::string State(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    GameObject* go = nullptr;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsOnFloatBoolIntAndTriggerParameters) {
    animator->Step(0.1f);
    EXPECT_EQ(State(), "Idle");
    animator->SetFloat("speed", 0.6f);
    animator->Step(0.1f);
    EXPECT_EQ(State(), "Walk");
    animator->SetFloat(StringToHash("speed"), 0.2f);  // by hash
    animator->Step(0.1f);
    EXPECT_EQ(State(), "Idle");

    // A trigger fires one transition and is used up by it.
    animator->SetTrigger("jump");
    animator->Step(0.1f);
    EXPECT_EQ(State(), "Jump");
    EXPECT_FALSE(animator->GetBool("jump"));
    // 0.45 s is still short of Jump's 0.5 s. The step that took the transition doesn't count
    // towards Jump, or 0.1 + 0.45 would already have ended it.
    animator->Step(0.45f);
    EXPECT_EQ(State(), "Jump");
    animator->Step(0.1f);  // past the end: back to Idle at exit time
    EXPECT_EQ(State(), "Idle");

    animator->SetInteger("level", 3);
    animator->Step(0.1f);
    EXPECT_EQ(State(1), "High");  // the second layer runs on its own

    // Works here because Base is back in Idle, the one state with a transition on "hide".
    animator->SetBool("hide", true);
    animator->Step(0.1f);
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(AnimatorTest, NormalisedTimeGrowsPastOneAndExitTimeEndsAState) {
    animator->SetFloat("speed", 1);  // Walk stays Walk
    animator->Play("Jump");
    // 0.25 s of Jump's 0.5 s is 0.5 normalised, and the scale is half-way from 1 to 2.
    animator->Step(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-4f);
    animator->Play("Walk", 0, 0.5f);  // starts half-way: 1 s into 2
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    // 1 s plus 2 s is 3 s. Over a length of 2 s that is 1.5, and wrapped into the loop it is 1 s,
    // where x = 10 + 10 = 20.
    animator->Step(2.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);  // a loop and a half
    EXPECT_NEAR(go->transform().localPosition().x, 20, 1e-3f);  // looping: sampled at 1 s
}

TEST_F(AnimatorTest, CrossFadesBlendOverNormalisedAndFixedDurations) {
    // Speed starts at 0, which would meet Walk's condition for returning to Idle and spoil the
    // fade under test.
    animator->SetFloat("speed", 1);
    animator->Play("Walk");  // x from 10
    // Evaluates the state without letting time pass, so the fade starts with Walk at 0 s.
    animator->Step(0);
    // Normalised: 0.25 of Walk's 2 s = 0.5 s.
    animator->CrossFade("Idle", 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
    // Both weights are 0.5 here, so x = 0.5 * 12.5 + 0.5 * 0 = 6.25. Until the fade ends, the
    // current state is still the one being left.
    animator->Step(0.25f);  // half-way: Walk at 0.25 s is x = 12.5, Idle x = 0
    EXPECT_NEAR(go->transform().localPosition().x, 6.25f, 1e-3f);
    EXPECT_EQ(State(), "Walk");
    // 0.25 + 0.26 goes just past the 0.5 s, so the end of the fade doesn't hang on float rounding.
    animator->Step(0.26f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(go->transform().localPosition().x, 0, 1e-3f);

    // Fixed: 0.2 s whatever the state's length, with an offset into the target.
    animator->CrossFadeInFixedTime("Walk", 0.2f, 0, 1.0f);
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Step(0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    // The target's clock runs during the fade: it starts 1 s in and gains the fade's 0.2 s, so 1.2
    // s of Walk's 2 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);  // (1 + 0.2) / 2
    // A zero-length cross-fade is a play.
    animator->CrossFade("Jump", 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Jump");
}

TEST_F(AnimatorTest, EventsCallNamedHandlersWithTheirArguments) {
    auto* probe = go->AddComponent<EventProbe>();
    AnimatorState& walk = animator->controller->layers[0].states[1];
    // Times are seconds into Walk, followed by the handler's name and its string, int and float
    // arguments. Two events share 1.5 s to show that they fire in listed order.
    walk.events = {{0.5f, "OnText", "step", 0, 0}, {1.0f, "OnCount", "", 7, 0}, {1.5f, "OnAmount", "", 0, 0.25f},
                   {1.5f, "OnBare", "", 0, 0}, {1.9f, "NoSuchHandler", "", 0, 0}};
    animator->SetFloat("speed", 1);
    animator->Play("Walk");
    animator->Step(0.6f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"text:step"}));
    animator->Step(1.0f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"text:step", "count:7", "amount:25", "bare"}));
    // From 1.6 s to 2.6 s the clock passes 1.9 s first. The handler missing there records no call
    // and doesn't keep the next event from firing.
    animator->Step(1.0f);  // the loop comes round: 0.5 fires again (at 2.5 s)
    EXPECT_EQ(probe->calls.back(), "text:step");
}

TEST_F(AnimatorTest, ContentInJsonLoadsAndBadContentNamesTheObject) {
    const std::string text = R"({"name": "Blinker", "children": [{"name": "Lamp"}], "components": [{"type": "Animator",
      "controller": {"parameters": [{"name": "On", "parameterType": "Bool"}],
        "layers": [{"name": "Base", "defaultState": "Off", "states": [
          {"name": "Off", "length": 1, "curves": [{"path": "Lamp", "property": "scale", "keys": [[0, [1, 1, 1]]]}],
           "transitions": [{"to": "On", "conditions": [{"parameter": "On", "mode": "If"}]}]},
          {"name": "On", "length": 1, "curves": [{"path": "Lamp", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 1]]]}]}]}]}}]})";
    GameObject* blinker = TemplateLoader::InstantiateText(text, "Blinker.json");
    ASSERT_NE(blinker, nullptr);
    auto* a = blinker->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Off");
    a->SetBool("On", true);
    // This short step only takes the transition to On, whose clock then starts at 0. The next 0.5
    // s brings the scale to 1 + 0.5 * 2 = 2.
    a->Step(0.01f);
    a->Step(0.5f);
    EXPECT_NEAR(blinker->transform().Find("Lamp")->localScale().x, 2.0f, 1e-3f);

    LogCapture capture;
    const std::string bad = R"({"name": "Broken", "components": [{"type": "Animator", "controller": {"layers": [{"name": "Base",
      "states": [{"name": "A", "curves": [{"property": "wobble", "keys": []}]}]}]}}]})";
    // An unknown property makes the whole template fail, while the dangling transition further
    // down is logged and still yields an object.
    EXPECT_EQ(TemplateLoader::InstantiateText(bad, "Broken.json"), nullptr);
    EXPECT_TRUE(capture.Contains("Broken.json"));
    EXPECT_TRUE(capture.Contains("wobble"));

    // A transition to a state that does not exist is reported with the object's path.
    capture.Clear();
    const std::string dangling = R"({"name": "Dangling", "components": [{"type": "Animator", "controller": {"layers": [{"name": "Base",
      "states": [{"name": "A", "transitions": [{"to": "Nowhere"}]}]}]}}]})";
    ASSERT_NE(TemplateLoader::InstantiateText(dangling, "Dangling.json"), nullptr);
    EXPECT_TRUE(capture.Contains("Dangling"));
    EXPECT_TRUE(capture.Contains("Nowhere"));
}

// A state sampled a few times a second holds each sample until the next, and tells when the picture next
// changes; a state that moves on every frame says 0, a held pose says never (unless an exit time comes).
TEST_F(AnimatorTest, SampledStatesHoldEachSampleAndSayWhenTheyNextChange) {
    const std::string text = R"({"name": "Prompt", "components": [{"type": "Animator", "controller": {"layers": [{"name": "Pulse",
      "states": [{"name": "Pulse", "length": 1.2, "loop": true, "sampleRate": 10,
                  "curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.6, [1.6, 1.6, 1]], [1.2, [1, 1, 1]]]}]}]}]}}]})";
    GameObject* prompt = TemplateLoader::InstantiateText(text, "Prompt.json");
    ASSERT_NE(prompt, nullptr);
    auto* a = prompt->GetComponent<Animator>();
    a->Step(0.05f);
    EXPECT_FLOAT_EQ(prompt->transform().localScale().x, 1.0f);
    EXPECT_NEAR(a->SecondsToNextChange(), 0.05f, 1e-4f);
    a->Step(0.06f);  // 0.11 s: the sample at 0.1
    EXPECT_NEAR(prompt->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(a->SecondsToNextChange(), 0.09f, 1e-4f);
    a->Step(0.09f);  // 0.2 s, on a sample
    EXPECT_NEAR(prompt->transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(a->SecondsToNextChange(), 0.1f, 1e-4f);
    a->Step(1.15f);  // 1.35 s: 0.15 s into the second loop, the sample at 0.1
    EXPECT_NEAR(prompt->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(a->SecondsToNextChange(), 0.05f, 1e-4f);
    a->speed = 2;  // twice as fast: half the wait
    EXPECT_NEAR(a->SecondsToNextChange(), 0.025f, 1e-4f);
    a->speed = 0;  // stopped: never
    EXPECT_EQ(a->SecondsToNextChange(), std::numeric_limits<float>::infinity());

    // The fixture's machine is not sampled: Walk moves on every frame, Jump ends at its exit time and
    // Idle holds its pose.
    animator->SetFloat("speed", 1);
    animator->Step(0.1f);
    ASSERT_EQ(State(), "Walk");
    EXPECT_EQ(animator->SecondsToNextChange(), 0.0f);
    animator->SetFloat("speed", 0);
    animator->Step(0.1f);
    ASSERT_EQ(State(), "Idle");
    animator->controller->layers[1].states[0].loop = false;  // the glow layer's pulse ends after 1 s
    animator->Step(1.0f);
    EXPECT_EQ(animator->SecondsToNextChange(), std::numeric_limits<float>::infinity());
    animator->SetTrigger("jump");
    animator->Step(0.01f);
    ASSERT_EQ(State(), "Jump");
    animator->controller->layers[0].states[2].curves.clear();  // a jump that only waits for its exit time
    animator->Step(0.1f);
    EXPECT_NEAR(animator->SecondsToNextChange(), 0.4f, 1e-4f);

    LogCapture capture;
    const std::string bad = R"({"name": "Jittery", "components": [{"type": "Animator", "controller": {"layers": [{"name": "Base",
      "states": [{"name": "A", "sampleRate": -3}]}]}}]})";
    ASSERT_NE(TemplateLoader::InstantiateText(bad, "Jittery.json"), nullptr);
    EXPECT_TRUE(capture.Contains("Jittery"));
    EXPECT_TRUE(capture.Contains("sampleRate"));
}
