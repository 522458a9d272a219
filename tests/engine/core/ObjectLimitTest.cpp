// The object limit of one content file holds however the objects come: as children, or through
// templates instanced many times. (Apart from the other content-file cases: building a quarter of a
// million objects is slow under the sanitizers, whose quick run leaves this file out.)
// Labels: outside-input
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/TemplateLoader.h"

#include <string>

using namespace Engine;

class ObjectLimitTest : public EngineFixture {};

// Each coin is two objects. (An entry's children are built before it: the limit is passed inside the
// last child, the root making one more.)
TEST_F(ObjectLimitTest, MoreObjectsThanTheLimitAreRefusedNamingTheFile) {
    AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    auto stage = [](size_t n, const char* entry) {
        std::string text = R"({"name": "Stage", "children": [)";
        text.reserve(n * 60);
        for (size_t i = 0; i < n; ++i) {
            if (i) text += ',';
            text += entry;
        }
        return text + "]}";
    };
    LogCapture log;
    EXPECT_EQ(TemplateLoader::InstantiateText(stage(ContentLimits::kMaxObjects + 1, R"({"name":"c"})"), "Wide.json"), nullptr);
    EXPECT_TRUE(log.Contains("Wide.json: object \"Stage/c\": more than 250000 objects in one file"));
    EXPECT_EQ(TemplateLoader::InstantiateText(stage(ContentLimits::kMaxObjects / 2 + 1, R"({"template":"Stages/Parts/Coin.json"})"), "Coins.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("Coins.json: more than 250000 objects, its templates' objects included (the last in \"Stages/Parts/Coin.json\""))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
}
