// The error screen a window shows when the game cannot start: its colour, the title and the reason
// drawn in light text, the reason wrapped inside the screen.
// Labels: outside-input
#include "EngineFixture.h"
#include "engine/assets/AssetPath.h"
#include "engine/render/ErrorScreen.h"

TEST(ErrorScreenTest, ShowsTheReasonInLightTextOnTheErrorColour) {
    Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    auto device = Engine::RenderDevice::CreateHeadless(450, 800);
    ASSERT_TRUE(device);
    const std::string reason =
        "Stages/Mine.json: object \"Stage/Box\": field \"size\" of BoxCollider2D: the number 1e+38 is outside the range";
    Engine::ErrorScreen::Draw(*device, reason);
    const std::vector<uint8_t> rgba = device->ReadPixels();
    ASSERT_EQ(rgba.size(), size_t(450 * 800 * 4));
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * 450 + size_t(x)) * 4]; };
    EXPECT_EQ(at(2, 2)[0], 0x3a) << "the corner is the error colour";
    // Light text in the upper half (title and reason), none in the margins, nothing past the width.
    int light = 0, outside = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 450; ++x) {
            const bool isLight = at(x, y)[0] > 200 && at(x, y)[1] > 180;
            if (!isLight) continue;
            if (x < 20 || x >= 430) ++outside;
            else ++light;
        }
    EXPECT_GT(light, 2000) << "the title and the wrapped reason are drawn";
    EXPECT_EQ(outside, 0) << "the text stays inside the margins";
}
