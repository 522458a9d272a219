// Pictures and fonts that cannot be loaded say why: missing (with the path looked at), or present but
// not a picture or a font.
// Labels: outside-input
#include "EngineFixture.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

// Each case loads one address under a temporary root and passes only if the load gives null and
// the log holds the expected text.
TEST(AssetErrorsTest, MissingAndForeignPicturesAndFontsAreToldApart) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("stretchcar-asset-errors-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "UI");
    { std::ofstream(root / "UI/Text.png") << "not a picture"; }
    { std::ofstream(root / "Text.ttf") << "not a font"; }
    Engine::AssetPath::SetRoot(root);
    struct Case {
        const char* address;
        bool font;
        const char* expected;
    };
    // The texts for missing files stop at the bracket because the path after it changes with each
    // run.
    for (const Case& c : {Case{"UI/Missing.png", false, "UI/Missing.png: no such picture ("},
                          Case{"UI/Text.png", false, "UI/Text.png: not a PNG or JPEG picture"},
                          Case{"Missing.ttf", true, "Missing.ttf: no such font ("},
                          Case{"Text.ttf", true, "Text.ttf: not a TrueType font"}}) {
        // A fresh capture for each case, so an earlier case's message cannot satisfy this one.
        Engine::LogCapture log;
        const bool loaded = c.font ? Engine::Assets::Load<Engine::Font>(c.address) != nullptr
                                   : Engine::Assets::Load<Engine::Texture2D>(c.address) != nullptr;
        EXPECT_FALSE(loaded) << c.address;
        EXPECT_TRUE(log.Contains(c.expected)) << c.address << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    // The checks above are EXPECTs, so a failed one still reaches this reset and the removal.
    Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    // With an error code, a failed removal neither throws nor fails the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
