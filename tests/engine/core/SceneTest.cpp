// Labels: outside-input
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/core/Probe.h"
#include "engine/core/Registry.h"
#include "engine/core/TemplateLoader.h"

using Engine::GameObject;
using Engine::LoadSceneMode;
using Engine::World;

namespace {

// A content-configured component with the field kinds scenes use.
class Wired : public Engine::Component {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    // Content may give two numbers: [1, 2] in kScene is read as (1, 2, 0).
    Engine::Vector3 offset{0, 0, 0};
    // Written as a hex text in content; "#ff0000" becomes {1, 0, 0, 1}, opaque when no alpha is
    // given.
    Engine::Color tint;
    Engine::Ref<GameObject> target;
    // A reference to a component: its entry in kScene carries the component type next to the path,
    // where a reference to an object has the path alone.
    Engine::Ref<Wired> partner;
    std::vector<Engine::Ref<GameObject>> list;
    // Calls listed in content, each with a target, a method name and an optional argument; Invoke
    // runs them.
    Engine::PersistentEvent onFire;
    // Not registered below, so content cannot set it: it changes only through Fire and Add, and a
    // test can read from it which calls arrived.
    int fired = 0;
    void Fire() { ++fired; }
    void Add(int n) { fired += n; }
};

// Content knows this class as "TestWired", not by its C++ name. Only what is registered here can
// be used from content: another field name fails the load as an unknown field, and an event that
// names another method fails with "no method".
REGISTER_COMPONENT(Wired, "TestWired") {
    t.Field("count", &Wired::count);
    t.Field("speed", &Wired::speed);
    t.Field("label", &Wired::label);
    t.Field("offset", &Wired::offset);
    t.Field("tint", &Wired::tint);
    t.Field("target", &Wired::target);
    t.Field("partner", &Wired::partner);
    t.Field("list", &Wired::list);
    t.Field("onFire", &Wired::onFire);
    t.Method("Fire", &Wired::Fire);
    t.Method("Add", &Wired::Add);
}

// Several tests lean on this layout. "Other" is inactive, which leaves the component on Child as
// the only active Wired. The references in "Other" lead into another root's tree and, in "list",
// back to "Other" itself. Renaming or activating an object here changes what those tests find.
const char* kScene = R"({
  "objects": [
    { "name": "Root", "position": [1, 2, 0], "children": [
        { "name": "Child", "rotation": 90, "components": [ { "type": "TestWired", "count": 3 } ] }
    ]},
    { "name": "Other", "active": false, "components": [
        { "type": "TestWired", "label": "x", "tint": "#ff0000", "offset": [1, 2],
          "target": {"ref": "Root/Child"}, "partner": {"ref": "Root/Child", "component": "TestWired"},
          "list": [{"ref": "Root"}, {"ref": "Other"}],
          "onFire": [ {"target": {"ref": "Root/Child", "component": "TestWired"}, "method": "Add", "arg": 5} ] }
    ]}
  ]
})";

}  // namespace

class SceneTest : public EngineFixture {};

TEST_F(SceneTest, SceneFileBuildsObjectsTransformsAndReferences) {
    auto* scene = World::Get().LoadSceneFromText("Level", kScene, "scenes/Level.json", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    GameObject* child = scene->Find("Root/Child");
    ASSERT_NE(child, nullptr);
    // Child has no position of its own, so its world x is the 1 of its parent Root.
    EXPECT_NEAR(child->transform().position().x, 1, 1e-6);
    // A single number for "rotation" is an angle in degrees about z.
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
    // Find returns inactive objects too, unlike FindFirstActive.
    auto* other = scene->Find("Other")->GetComponent<Wired>();
    EXPECT_EQ(other->label, "x");
    EXPECT_EQ(other->tint, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(other->offset, Engine::Vector3(1, 2, 0));
    EXPECT_EQ(other->target.get(), child);
    EXPECT_EQ(other->partner.get(), child->GetComponent<Wired>());
    ASSERT_EQ(other->list.size(), 2u);
    EXPECT_EQ(other->list[1].get(), scene->Find("Other"));
    // Runs the one listed call, Add(5) on Child's component, taking fired from 0 to 5. The event
    // belongs to an inactive object, and the call still goes through.
    other->onFire.Invoke();
    EXPECT_EQ(child->GetComponent<Wired>()->fired, 5);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsObjectsMarkedToSurvive) {
    GameObject* kept = GameObject::Create("Kept");
    World::Get().DontDestroyOnLoad(kept);
    World::Get().LoadSceneFromText("A", kScene, "A.json", LoadSceneMode::Single);
    // Loaded next to A, so that the single load of C has two scenes to remove.
    World::Get().LoadSceneFromText("B", kScene, "B.json", LoadSceneMode::Additive);
    EXPECT_NE(World::Get().GetSceneByName("B"), nullptr);
    World::Get().LoadSceneFromText("C", kScene, "C.json", LoadSceneMode::Single);
    // Both are gone as soon as the load returns; no frame has to pass, unlike with UnloadScene.
    EXPECT_EQ(World::Get().GetSceneByName("A"), nullptr);
    EXPECT_EQ(World::Get().GetSceneByName("B"), nullptr);
    EXPECT_EQ(World::Get().activeScene()->Name(), "C");
    // The kept object is the only root in the kept scene, so nothing from A, B or C has strayed
    // into it.
    EXPECT_EQ(World::Get().keptScene()->rootObjects().size(), 1u);
    EXPECT_EQ(World::Get().keptScene()->rootObjects()[0].get(), kept);
}

TEST_F(SceneTest, UnloadByNameDestroysOnlyThatScene) {
    World::Get().LoadSceneFromText("A", kScene, "A.json", LoadSceneMode::Single);
    World::Get().LoadSceneFromText("Dialog", kScene, "D.json", LoadSceneMode::Additive);
    // A Ref and not a plain pointer: it turns false once its object is destroyed, while a plain
    // pointer would dangle and could not be tested after the unload.
    Engine::Ref<GameObject> dialogRoot(World::Get().GetSceneByName("Dialog")->Find("Root"));
    // This only asks for the unload. The returned operation stays not done until a frame has run,
    // so code that needs the scene gone has to wait for isDone.
    auto op = World::Get().UnloadScene("Dialog");
    EXPECT_FALSE(op->isDone) << "unloads happen at the start of the next frame";
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(dialogRoot);
    EXPECT_NE(World::Get().GetSceneByName("A"), nullptr);
}

TEST_F(SceneTest, FindFirstActiveSkipsInactiveObjectsAndDisabledComponents) {
    World::Get().LoadSceneFromText("A", kScene, "A.json", LoadSceneMode::Single);
    Wired* found = World::Get().FindFirstActive<Wired>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name, "Child");  // "Other" is inactive
    // With Child's component disabled, the only other one sits on the inactive "Other", so nothing
    // is left to find and the result is null.
    found->setEnabled(false);
    EXPECT_EQ(World::Get().FindFirstActive<Wired>(), nullptr);
}

// A reference inside a template is looked up from the root of its own instance, which is why it
// says "Body" and not "Car/Body".
TEST_F(SceneTest, TemplateInstancesTakeOverridesAndResolveTheirOwnReferences) {
    const char* tpl = R"({"name": "Car", "components": [{"type": "TestWired", "target": {"ref": "Body"}}],
                          "children": [{"name": "Body", "components": [{"type": "TestWired", "count": 1}]}]})";
    GameObject* a = Engine::TemplateLoader::InstantiateText(tpl, "Cars/Test.json");
    // The second instance hangs under the first, so one tree holds two objects named Body. A
    // lookup that left its own instance could pick the wrong one, and the two target checks below
    // would show it.
    GameObject* b = Engine::TemplateLoader::InstantiateText(tpl, "Cars/Test.json", &a->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Wired>()->target.get(), a->transform().Find("Body")->gameObject());
    EXPECT_EQ(b->GetComponent<Wired>()->target.get(), b->transform().Find("Body")->gameObject());
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

// One refused scene text and a part of the message it must log; the file name is checked for every
// case by the test itself.
struct BadContentCase {
    const char* json;
    const char* expectedText;
};

class BadContent : public EngineFixture, public testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContent, FailsLoudlyNamingTheFileAndTheObjectPath) {
    Engine::LogCapture log;
    auto* scene = World::Get().LoadSceneFromText("Bad", GetParam().json, "scenes/Bad.json", LoadSceneMode::Additive);
    EXPECT_EQ(scene, nullptr);
    // At least one error, as the last line is read next; earlier lines are allowed, but the last
    // one must name both the file and the fault.
    ASSERT_GE(log.Count(Engine::LogLevel::Error), 1);
    const std::string& text = log.Lines().back().text;
    EXPECT_NE(text.find("scenes/Bad.json"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().expectedText), std::string::npos) << text;
    // A failed load leaves no half-built scene behind under its name.
    EXPECT_EQ(World::Get().GetSceneByName("Bad"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    testing::Values(
        BadContentCase{R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
                       "\"A/B\": unknown component type \"Nope\""},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","bogus":1}]}]})",
                       "\"A\": unknown field \"bogus\""},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","target":{"ref":"Missing"}}]}]})",
                       "no object at \"Missing\""},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","count":"three"}]}]})",
                       "field \"count\""},
        BadContentCase{R"({"objects":[{"name":"A","layer":"NoSuchLayer"}]})", "unknown layer"},
        BadContentCase{R"({"objects":[{"name":"A","template":"missing/Template"}]})", "cannot read template"},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","onFire":[{"target":{"ref":"A"},"method":"Nope"}]}]}]})",
                       "no method \"Nope\""},
        BadContentCase{R"({"objects": 3})", "a scene file is"},
        BadContentCase{R"(not json)", "syntax error"},
        // A syntax error says where it is.
        BadContentCase{"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16"},
        // Numbers that would reach physics or drawing are finite and within the content range.
        BadContentCase{R"({"objects":[{"name":"A","position":[1e39, 0, 0]}]})", "\"A\": field \"position\": the number"},
        BadContentCase{R"({"objects":[{"name":"A","rotation":1e39}]})", "\"A\": field \"rotation\""},
        BadContentCase{R"({"objects":[{"name":"A","scale":1e39}]})", "\"A\": field \"scale\""},
        BadContentCase{R"({"objects":[{"name":"A","scale":[1, 1e39]}]})", "\"A\": field \"scale\""},
        BadContentCase{R"({"objects":[{"name":"A","position":[1e400, 0]}]})", "number overflow parsing '1e400'"},
        BadContentCase{R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"TestWired","offset":[1e38, 0]}]}]}]})",
                       "\"A/B\": field \"offset\" of TestWired: the number 1e+38 is outside the range -1000000 to 1000000"},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","speed":-2e6}]}]})", "field \"speed\""},
        BadContentCase{R"({"objects":[{"name":"A","components":[{"type":"TestWired","count":9999999999}]}]})",
                       "field \"count\" of TestWired: the integer 9999999999 is outside the range"}));

// Objects nested deeper than the loader allows fail with the path, instead of exhausting the stack.
TEST_F(SceneTest, DeeplyNestedObjectsFailNamingTheFileAndThePath) {
    // Wraps one Leaf in the given number of objects named N: nested(1) is a root N with Leaf as
    // its child, so Leaf lies one level deeper than the number says. Opening and closing parts
    // grow together, which keeps the JSON well formed at any depth, so a refusal is due to the
    // depth alone.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name":"N","children":[)";
            close += "]}";
        }
        return R"({"objects":[)" + open + R"({"name":"Leaf"})" + close + "]}";
    };
    {
        // The inner block ends this capture before the loop below makes its own.
        Engine::LogCapture log;
        EXPECT_NE(World::Get().LoadSceneFromText("Deep", nested(200), "scenes/Deep.json", LoadSceneMode::Additive), nullptr)
            << "200 levels are within the limit";
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
    // Two depths, because the refusal reads differently: at 300 levels the message gives the
    // object path, at 20000 it says that the file nests deeper than allowed.
    for (int levels : {300, 20000}) {
        Engine::LogCapture log;
        EXPECT_EQ(World::Get().LoadSceneFromText("Deeper", nested(levels), "scenes/Deeper.json", LoadSceneMode::Additive), nullptr);
        ASSERT_GE(log.Count(Engine::LogLevel::Error), 1);
        const std::string& text = log.Lines().back().text;
        EXPECT_NE(text.find("scenes/Deeper.json"), std::string::npos) << text;
        // The 1000 only tells the two depths apart and is not a limit of the loader. The printed
        // text is cut to 200 characters because a path through hundreds of objects would swamp the
        // output.
        EXPECT_NE(text.find(levels < 1000 ? "\"N/N/N" : "nests deeper"), std::string::npos) << text.substr(0, 200);
    }
}
