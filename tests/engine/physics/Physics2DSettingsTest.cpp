// Physics settings: the project's file loads, and a bad file names itself and the entry and keeps
// the defaults.
#include "PhysicsFixture.h"

#include "engine/app/Log.h"

using namespace Engine;

// Reads back values from the settings the fixture loaded, then feeds in broken texts and checks
// that each is refused with a logged message naming the file and, where the text parses, the
// entry. The collision matrix must survive every refusal.
TEST_F(PhysicsFixture, ProjectSettingsLoadWithTheirCollisionMatrix) {
    const int car = Layers::NameToLayer("Car"), item = Layers::NameToLayer("Item");
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(car, car));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(car, item)) << "coins react to the car";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(item, Layers::NameToLayer("Default")));
    EXPECT_FLOAT_EQ(Physics2D::settings().defaultFixedTimestep, 0.02f);
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
}

TEST_F(PhysicsFixture, BadSettingsNameTheFileAndEntryAndKeepWhatWasThere) {
    // The index in a message counts from 0, so [1] is the second pair. The last text is cut off,
    // so only the file name in front of the parser's message is checked.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"ignoreLayerCollisions": [["Car", "Car"], ["Car", "Nowhere"]]})",
         "Physics2D.json: ignoreLayerCollisions[1]: unknown layer \"Nowhere\""},
        {R"({"gravity": [0]})", "Physics2D.json: gravity: expected [x, y]"},
        {R"({"velocityIterations": 0})", "Physics2D.json: velocityIterations: expected a whole number"},
        {R"({"queryHitsTriggers": true})", "Physics2D.json: unknown setting \"queryHitsTriggers\""},
        {R"({"gravity": )", "Physics2D.json: "},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier message from satisfying a later check,
        // above all the last one, which asks only for the file's name.
        LogCapture log;
        EXPECT_FALSE(Physics2D::LoadSettingsText(c.text, "Physics2D.json")) << c.text;
        EXPECT_TRUE(log.Contains(c.message)) << c.text;
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::NameToLayer("Car"), Layers::NameToLayer("Car")))
            << "the loaded matrix stays";
    }
}
