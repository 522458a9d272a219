// The gallery scene: it loads, draws what it should, matches its expected picture on the software
// back end, and its button's state machine plays "Down", "Up" and "Normal" under the pointer.
// Set STRETCHCAR_UPDATE_EXPECTED=1 to rewrite the expected picture after a deliberate change.
#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/ScrollRect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>

using namespace Engine;

namespace {
// Loads the gallery scene on a headless 750x1334 device and steps it with Frames, then checks
// render statistics, pixels and component state. The fixture runs one frame after loading, so each
// test's own frame counts start from there. Both picture tests read the pixels about 1.5 s into
// the scene and hand them to one tolerant comparison. The pointer tests inject input events, run
// frames so that the widgets react, and then read the animator or the scroll position.
const char* kExpected = STRETCHCAR_TEST_DATA "/gallery_expected.png";
}

class GalleryTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device = RenderDevice::CreateHeadless(750, 1334);
        Runtime::SetClearColor(Color::Hex(0x9fd8ef));
        World::Get().LoadScene("Gallery");
        Frames(1);
    }
    // The base teardown runs while the device still exists; the device goes last.
    void TearDown() override {
        EngineFixture::TearDown();
        device.reset();
    }
    // Splits at the first slash: "Canvas/Panel/Button" looks for a root named "Canvas" and passes
    // "Panel/Button" to its transform. The result is null if no loaded scene has the path, and the
    // scene keeps ownership.
    GameObject* Find(const std::string& path) const {
        for (Scene* s : World::Get().loadedScenes())
            for (const auto& root : s->rootObjects()) {
                if (root->name == path) return root.get();
                const auto slash = path.find('/');
                if (slash != std::string::npos && root->name == path.substr(0, slash))
                    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
            }
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(GalleryTest, HasOneOfEveryRendererAndWidget) {
    for (const char* path : {"WorldCamera", "MapCamera", "PreviewCamera", "Circle", "Box", "Arrow", "Star", "Mesh", "Line",
                             "Spline", "TrailHead", "Sparks", "Canvas/Panel/Bar/Fill", "Canvas/Panel/Radial",
                             "Canvas/Panel/Button", "Canvas/Panel/Preview", "Canvas/Panel/Scroll/Content"})
        EXPECT_NE(Find(path), nullptr) << path;
    EXPECT_EQ(Find("Canvas/Panel/Scroll/Content")->transform().childCount(), 50);
    Frames(30);
    auto* stats = Runtime::GetModule<RenderModule>();
    ASSERT_NE(stats, nullptr);
    // One for each of WorldCamera, MapCamera and PreviewCamera.
    EXPECT_EQ(stats->lastFrame().cameras, 3);
    EXPECT_GT(stats->lastFrame().triangles, 500u);
}

// Compares a 750x1334 frame with the expected picture, allowing for small rasteriser differences.
void ExpectTheExpectedPicture(const std::vector<uint8_t>& px) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives the file's pixels the same RGBA layout as px, whatever the PNG
    // stores.
    unsigned char* expected = stbi_load(kExpected, &w, &h, &n, 4);
    ASSERT_NE(expected, nullptr) << kExpected;
    ASSERT_EQ(w, 750);
    ASSERT_EQ(h, 1334);
    double total = 0;
    size_t far = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        int worst = 0;
        // Alpha is left out. Channel differences of 10, 50 and 0 add 60 to the total and count as
        // one far pixel, since the worst exceeds 48.
        for (size_t k = 0; k < 3; ++k) {
            const int d = std::abs(static_cast<int>(px[i + k]) - static_cast<int>(expected[i + k]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 48) ++far;
    }
    stbi_image_free(expected);
    const double pixels = 750.0 * 1334.0;
    EXPECT_LT(total / (pixels * 3), 1.5) << "mean difference per channel";
    // Of 1,000,500 pixels at most 3,001 may differ clearly. This catches a small misplaced shape
    // that the mean would hide.
    EXPECT_LT(static_cast<double>(far) / pixels, 0.003) << "share of clearly different pixels";
}

TEST_F(GalleryTest, ScreenshotMatchesTheExpectedPicture) {
    Frames(89);  // 1.5 s in: particles in flight, the trail drawn, the preview turned
    const auto px = device->ReadPixels();
    ASSERT_EQ(px.size(), 750u * 1334u * 4u);
    // Only the variable's presence counts, not its value. The skip then leaves the test before the
    // new file is compared with itself.
    if (std::getenv("STRETCHCAR_UPDATE_EXPECTED")) {
        ASSERT_TRUE(stbi_write_png(kExpected, 750, 1334, 4, px.data(), 750 * 4));
        GTEST_SKIP() << "expected picture rewritten";
    }
    ExpectTheExpectedPicture(px);
}

// A window keeps its frames and draws only those that change: the picture is the same, and a
// capture in the middle of a frame sees that frame.
TEST_F(GalleryTest, RetainedFramesDrawTheSamePicture) {
    device->SetRetainedFrames(true);
    std::vector<uint8_t> captured;
    Runtime::SetFrameCapture([&](int64_t frame) {
        // If frame 89 never comes, captured stays empty and the size check below fails.
        if (frame == 89) captured = device->ReadPixels();
    });
    Frames(88);
    // The callback refers to the local vector, so it must be removed before the test returns.
    Runtime::SetFrameCapture(nullptr);
    ASSERT_EQ(captured.size(), 750u * 1334u * 4u);
    ExpectTheExpectedPicture(captured);
    EXPECT_GT(device->frameStats().shown, 80u) << "the gallery moves in every frame";
}

TEST_F(GalleryTest, TheButtonPlaysDownUpAndNormal) {
    auto* anim = Find("Canvas/Panel/Button")->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Normal");
    const Vector2 onButton(170, 1334 - 902);  // the button's centre, bottom-left origin
    Input::Inject({InputEventType::PointerDown, onButton});
    Frames(6);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Down");
    EXPECT_LT(Find("Canvas/Panel/Button")->transform().localScale().x, 0.95f);
    Input::Inject({InputEventType::PointerUp, onButton});
    // Only two frames, because "Up" leaves for "Normal" by itself.
    Frames(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Up");
    Frames(30);  // "Up" ends and returns to "Normal"
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Normal");
    EXPECT_NEAR(Find("Canvas/Panel/Button")->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(GalleryTest, TheFiftyItemsScrollAndSpringBack) {
    auto* scroll = Find("Canvas/Panel/Scroll")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
    const Vector2 start(375, 200);
    Input::Inject({InputEventType::PointerDown, start});
    for (int i = 1; i <= 10; ++i) {
        Frames(1);
        // Offsets count from the start, not from the last move: y goes from 200 to 320 in steps of
        // 12, one per frame, ending where the pointer is released.
        Input::Inject({InputEventType::PointerMove, start + Vector2(0, 12.0f * static_cast<float>(i))});
    }
    Frames(1);
    Input::Inject({InputEventType::PointerUp, start + Vector2(0, 120)});
    Frames(1);
    // 1 is the top of the list, so dragging the content upwards lowers the value.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.95f);
    scroll->SetVerticalNormalizedPosition(1.2f);  // past the top
    Frames(120);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}
