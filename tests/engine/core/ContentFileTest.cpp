// Content files a careless author or an attacker may write: wrong types, keys given twice and files far
// larger than any stage fail the load with one line naming the file, the object and the field, before
// anything is built.
// Labels: outside-input
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"

#include <string>

using namespace Engine;

// Hands JSON text straight to TemplateLoader::InstantiateText and World::LoadSceneFromText and
// checks the returned pointer together with the captured log. Refused inputs sit in tables that
// pair a text with the message part it must log, and one loop per table runs them. The last test
// also loads well-formed texts and walks the objects built from them. All of it relies on the
// asset root set in SetUp, because several cases name a template file.
class ContentFileTest : public EngineFixture {
protected:
    // The base set-up runs first, then the asset root is pointed at the test assets, so that
    // "Stages/Parts/Coin.json" in the cases below names a readable template.
    void SetUp() override {
        EngineFixture::SetUp();
        AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    }
};

TEST_F(ContentFileTest, WrongTypesAndKeysGivenTwiceNameTheFileObjectAndField) {
    // The error is a part of the logged line, not the whole of it: the tag, layer, id and
    // component type cases leave out the file name and so check only the rest. Places such as
    // /children/1 count from zero: there it is B, the second child, whose position is given twice.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"name": "Stage", "name": "Other"})", "Stage.json: the key \"name\" appears twice in one object (at the top)"},
        {R"({"name": "Stage", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 0], "position": [1, 0, 0]}]})",
         "Stage.json: the key \"position\" appears twice in one object (at /children/1)"},
        {R"({"name": "Stage", "children": [{"name": "A", "active": "yes"}]})",
         "Stage.json: object \"Stage/A\": field \"active\" must be true or false, got \"yes\""},
        {R"({"name": "Stage", "children": [{"name": 3}]})", "Stage.json: an object under \"Stage\": field \"name\" must be a string, got 3"},
        {R"({"name": "Stage", "children": [{"name": "A", "template": 5}]})",
         "Stage.json: object \"Stage/A\": field \"template\" must be a string, got 5"},
        {R"({"name": "Stage", "children": [{"name": "A", "template": "Stages/Parts/Coin.json", "overrides": {"component": "Coin"}}]})",
         "Stage.json: object \"Stage/A\": field \"overrides\" must be an array, got {\"component\":\"Coin\"}"},
        {R"({"name": "Stage", "children": [{"name": "A", "template": "Stages/Parts/Coin.json", "overrides": [7]}]})",
         "Stage.json: object \"Stage/A\": an override must be a JSON object, got 7"},
        {R"({"name": "Stage", "children": [{"name": "A", "template": "Stages/Parts/Coin.json", "overrides": [{"component": 1}]}]})",
         "Stage.json: object \"Stage/A\": override: field \"component\" must be a string, got 1"},
        {R"({"name": "Stage", "children": [{"name": "A", "template": "Stages/Parts/Coin.json", "overrides": [{"component": "Coin", "fields": []}]}]})",
         "Stage.json: object \"Stage/A\": override: field \"fields\" must be a JSON object, got []"},
        {R"({"name": "Stage", "children": [{"name": "A", "tag": false}]})", "object \"Stage/A\": field \"tag\" must be a string, got false"},
        {R"({"name": "Stage", "children": [{"name": "A", "layer": [1]}]})", "object \"Stage/A\": field \"layer\" must be a layer name or number"},
        {R"({"name": "Stage", "children": [{"name": "A", "layer": 99999999999}]})", "object \"Stage/A\": unknown layer 99999999999"},
        {R"({"name": "Stage", "children": [{"name": "A", "id": {}}]})", "object \"Stage/A\": field \"id\" must be a string, got {}"},
        {R"({"name": "Stage", "children": [{"name": "A", "components": [{"type": "Transform2DProbe"}]}]})", "unknown component type"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one below covers this load alone.
        LogCapture log;
        // A refused text gives no object at all, not a tree that lacks the bad part.
        EXPECT_EQ(TemplateLoader::InstantiateText(c.text, "Stage.json"), nullptr) << c.text;
        // Exactly one error line: a fault reported again by an outer level would fail here. It is
        // an ASSERT because the lines below call back() on the log, which must not be empty; a
        // failure therefore ends the test and skips the remaining cases.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text << "\n  " << log.Lines().back().text;
        // The JSON library starts its own exception texts with "[json.exception."; finding that
        // here would mean a wrong type got as far as the library's conversion and its wording
        // leaked into the message.
        EXPECT_EQ(log.Lines().back().text.find("json.exception"), std::string::npos) << log.Lines().back().text;
    }
}

// A number does not stand in for a flag: 1 is refused, not read as true. The message names the
// component type as well as the object, since one object can hold several components.
TEST_F(ContentFileTest, AComponentsEnabledFlagOfTheWrongTypeNamesTheComponent) {
    LogCapture log;
    EXPECT_EQ(TemplateLoader::InstantiateText(
                  R"({"name": "Stage", "children": [{"name": "A", "components": [{"type": "BoxCollider2D", "enabled": 1}]}]})",
                  "Stage.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("Stage.json: object \"Stage/A\": component BoxCollider2D: field \"enabled\" must be true or false, got 1"))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
}

// Objects are built as the file is read, children before their parent: however the keys are ordered
// (the stage editor writes them in alphabetical order, "children" before "name"), the messages name the
// same objects and the same tree is built; what the file's own document would refuse is refused.
TEST_F(ContentFileTest, KeysInAnyOrderNameTheSameObjects) {
    // Paths must come out right even when a name is read after the children. An entry with a
    // template and no name appears as "Stage/Coin/B", while a name that follows the children still
    // counts: "Stage/Gold/B". A second "children" key is refused even when both arrays are empty,
    // and an entry that is no object is reported under its parent, having no name of its own.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"children": [{"components": [{"type": "Nope"}], "name": "A"}], "name": "Stage"})",
         "Stage.json: object \"Stage/A\": unknown component type \"Nope\""},
        {R"({"children": [{"children": [{"active": 1, "name": "B"}], "name": "A"}], "name": "Stage"})",
         "Stage.json: object \"Stage/A/B\": field \"active\" must be true or false, got 1"},
        {R"({"name": "Stage", "children": [{"children": [{"name": "B", "active": 1}], "template": "Stages/Parts/Coin.json"}]})",
         "Stage.json: object \"Stage/Coin/B\": field \"active\" must be true or false, got 1"},
        {R"({"name": "Stage", "children": [{"template": "Stages/Parts/Coin.json", "children": [{"name": "B", "active": 1}], "name": "Gold"}]})",
         "Stage.json: object \"Stage/Gold/B\": field \"active\" must be true or false, got 1"},
        {R"({"name": "Stage", "children": [], "children": []})", "Stage.json: the key \"children\" appears twice in one object (at the top)"},
        {R"({"name": "Stage", "children": [{"name": "A", "children": [], "children": [{"name": "B"}]}]})",
         "Stage.json: the key \"children\" appears twice in one object (at /children/0)"},
        {R"({"name": "Stage", "children": [{"name": "A", "children": [{"name": "B", "tag": "x", "tag": "y"}]}]})",
         "Stage.json: the key \"tag\" appears twice in one object (at /children/0/children/0)"},
        {R"({"name": "Stage", "children": {"name": "A"}})", "Stage.json: object \"Stage\": \"children\" must be an array"},
        {R"({"name": "Stage", "children": [{"name": "A"}, 5]})", "Stage.json: an object entry must be a JSON object (under \"Stage\")"},
        {R"({"name": "Stage", "children": [{"name": "A", "children": [[]]}]})",
         "Stage.json: an object entry must be a JSON object (under \"Stage/A\")"},
        {R"([{"name": "Stage"}])", "Stage.json: not a JSON object"},
        {R"({"name": "Stage", "children": [{"name": "A"},]})", "Stage.json: parse error at line 1"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(TemplateLoader::InstantiateText(c.text, "Stage.json"), nullptr) << c.text;
        // As above, one line per fault and a log that back() can read. For the nested cases it
        // also shows that the enclosing objects add no errors of their own while the load is
        // abandoned.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text << "\n  " << log.Lines().back().text;
    }

    // This capture serves the rest of the test: it explains a load that fails unexpectedly, and
    // the refused scene at the end is looked up in it.
    LogCapture log;
    // The same kind of tree with "children" ahead of "name" at two levels, and the root's
    // components between them.
    GameObject* root = TemplateLoader::InstantiateText(
        R"({"children": [{"name": "A", "position": [1, 2, 0]}, {"children": [{"name": "C"}, {"name": "D"}], "name": "B"}],
            "components": [{"type": "BoxCollider2D", "size": [2, 3]}], "name": "Stage"})",
        "Stage.json");
    ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(root->name, "Stage");
    // Children keep the order of the file, A at 0 and B at 1, although B's own children C and D
    // are built before B is. The count is an ASSERT because GetChild is called with these indices
    // next.
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject()->name, "A");
    EXPECT_EQ(root->transform().GetChild(0)->localPosition(), Vector3(1, 2, 0));
    Transform* b = root->transform().GetChild(1);
    ASSERT_EQ(b->childCount(), 2);
    EXPECT_EQ(b->GetChild(0)->gameObject()->name, "C");
    EXPECT_EQ(b->GetChild(1)->gameObject()->name, "D");
    // The collider is the only entry: the transform, reached through transform(), is not counted
    // among the components.
    EXPECT_EQ(root->components().size(), 1u);

    // Scene files: their roots in order, keys around "objects" in any order.
    Scene* scene = World::Get().LoadSceneFromText(
        "Level", R"({"note": [1], "objects": [{"children": [{"name": "C"}], "name": "R"}, {"name": "S"}]})", "scenes/Level.json",
        LoadSceneMode::Additive);
    // The unknown key "note" is passed over, array value and all, where an unknown field inside a
    // component would fail the load.
    ASSERT_NE(scene, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    // A path given to Find starts with the name of a root object, so C is found as "R/C" and the
    // second root simply as "S".
    EXPECT_NE(scene->Find("R/C"), nullptr);
    EXPECT_NE(scene->Find("S"), nullptr);
    // Here "objects" is present but is a number; the message answers with the form a scene file
    // must have.
    EXPECT_EQ(World::Get().LoadSceneFromText("Bad", R"({"objects": 3})", "scenes/Bad.json", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains("scenes/Bad.json: a scene file is {\"objects\": [...]}"));
}
