// Screen captures: the routine removes an old capture first and waits for the new one, which holds
// exactly the frame drawn after justBeforeAction (the headless screenshot of that frame); a capture
// nobody writes ends after five seconds of real time; GetTexture falls back to the default texture for
// files that are no picture; F12 copies a capture into the pictures folder.
#include "ShareFixture.h"
#include "device/ScreenShotKey.h"
#include "device/ScreenShotManager.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"

#include <cstdio>

using namespace Engine;
using MyLib::ScreenShotManager;

namespace {
// Moves its object one pixel to the right every frame, so that no two frames look alike.
class Mover : public Component {
public:
    void Update() override {
        Vector3 p = transform().position();
        transform().setPosition({p.x + 0.1f, p.y, p.z});
    }
};

// The colour of a picture's pixel (x from the left, y from the top).
Color PixelOf(const Texture2D& t, int x, int y) { return t.GetPixel(x, y); }
}  // namespace

class ScreenShotManagerTest : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        device = RenderDevice::CreateHeadless(64, 48);
        Runtime::SetClearColor(Color::Black());
        auto* cam = GameObject::Create("Camera");
        cam->transform().setPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2.4f;  // 10 pixels per world unit
        camera->backgroundColor = Color::Black();
        auto* moving = GameObject::Create("Moving");
        moving->transform().setPosition({-2, 0, 0});
        moving->AddComponent<ShapeRenderer>()->color = Color(1, 0, 0, 1);
        moving->AddComponent<Mover>();
        // A green dot right of the centre: the "interface" that justBeforeAction hides.
        marker = GameObject::Create("Marker");
        marker->transform().setPosition({2, 1, 0});
        marker->AddComponent<ShapeRenderer>()->color = Color(0, 1, 0, 1);
        manager = GameObject::Create("Share")->AddComponent<ScreenShotManager>();
    }
    void TearDown() override {
        Runtime::SetScreenshots(0, "screenshots");
        Runtime::SetRasterizeUncapturedFrames(true);
        ShareFixture::TearDown();
        device.reset();
    }
    std::shared_ptr<Texture2D> Frame(int64_t n) const {
        char name[64];
        std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(n));
        return Texture2D::LoadImageFile((dir / "frames" / name).string());
    }
    std::unique_ptr<RenderDevice> device;
    GameObject* marker = nullptr;
    ScreenShotManager* manager = nullptr;
};

TEST_F(ScreenShotManagerTest, TheCaptureIsTheFrameDrawnAfterJustBeforeActionNotAnOldFile) {
    WriteFile(manager->ImagePath(), "an old capture");
    Runtime::SetScreenshots(1, (dir / "frames").string());
    Frames(2);
    int64_t hiddenIn = -1;
    int afterCalls = 0, callbacks = 0;
    manager->CaptureScreenShot([&] { marker->SetActive(false); hiddenIn = Time::frameCount(); },
                               [&] { marker->SetActive(true); ++afterCalls; }, [&] { ++callbacks; });
    EXPECT_FALSE(manager->ExistsScreenShot()) << "the old capture goes before anything else";
    for (int i = 0; i < 10 && callbacks == 0; ++i) Frames(1);
    ASSERT_EQ(callbacks, 1);
    EXPECT_EQ(afterCalls, 1);

    auto captured = manager->GetTexture();
    ASSERT_TRUE(captured);
    ASSERT_GT(hiddenIn, 0);
    auto shot = Frame(hiddenIn), before = Frame(hiddenIn - 1), after = Frame(hiddenIn + 1);
    ASSERT_TRUE(shot && before && after);
    EXPECT_TRUE(captured->pixels() == shot->pixels()) << "the capture differs from frame " << hiddenIn;
    EXPECT_FALSE(captured->pixels() == before->pixels());
    EXPECT_FALSE(captured->pixels() == after->pixels());
    // The marker (2, 1) lands on pixel (52, 14): hidden in the capture, back in the next frame.
    EXPECT_EQ(PixelOf(*captured, 52, 14).g, 0.0f);
    EXPECT_EQ(PixelOf(*after, 52, 14).g, 1.0f);
}

TEST_F(ScreenShotManagerTest, AHeadlessRunThatDrawsNoFramesStillDrawsTheCapturedOne) {
    Runtime::SetRasterizeUncapturedFrames(false);
    Frames(3);
    bool done = false;
    manager->CaptureScreenShot(nullptr, nullptr, [&] { done = true; });
    for (int i = 0; i < 10 && !done; ++i) Frames(1);
    ASSERT_TRUE(done);
    auto captured = manager->GetTexture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(PixelOf(*captured, 52, 14).g, 1.0f) << "the marker is drawn in the captured frame";
}

TEST_F(ScreenShotManagerTest, ACaptureThatIsNeverWrittenEndsAfterFiveSecondsOfRealTime) {
    device.reset();  // no renderer: the capture is never written
    Time::setTimeScale(0);  // a paused game: only real time passes
    LogCapture log;
    int afterCalls = 0, callbacks = 0;
    auto routine = manager->CaptureScreenShot(nullptr, [&] { ++afterCalls; }, [&] { ++callbacks; });
    Frames(250);  // 4.2 s
    EXPECT_TRUE(Scheduler::IsRunning(routine));
    EXPECT_TRUE(Events("screenshot").empty());
    Frames(60);  // 5.2 s
    EXPECT_FALSE(Scheduler::IsRunning(routine));
    EXPECT_EQ(afterCalls, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(log.Contains("was not written within 5 seconds"));
    const auto shots = Events("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["result"], "failed");
    EXPECT_EQ(shots[0]["path"], manager->ImagePath());
}

TEST_F(ScreenShotManagerTest, GetTextureGivesTheDefaultTextureForAnythingButAPicture) {
    manager->defaultScreenShotTexture = std::make_shared<Texture2D>(8, 8, Color(0, 0, 1, 1));
    const uint8_t rgba[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                     9, 9, 9, 255, 8, 8, 8, 255, 7, 7, 7, 255};
    const std::vector<uint8_t> png = PngFile::Encode(rgba, 3, 2);
    const std::string truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    struct Case {
        const char* what;
        bool write;
        std::string bytes;
    };
    const Case cases[] = {{"no file", false, ""}, {"an empty file", true, ""},
                          {"text", true, "not a picture"}, {"half a PNG", true, truncated}};
    for (const Case& c : cases) {
        std::filesystem::remove(manager->ImagePath());
        if (c.write) WriteFile(manager->ImagePath(), c.bytes);
        EXPECT_EQ(manager->GetTexture(), manager->defaultScreenShotTexture) << c.what;
    }
    WriteFile(manager->ImagePath(), std::string(png.begin(), png.end()));
    auto texture = manager->GetTexture();
    ASSERT_NE(texture, manager->defaultScreenShotTexture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    auto sprite = manager->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pivot, Vector2(0, 0));
    EXPECT_EQ(sprite->rect, Vector4(0, 0, 3, 2));
}

TEST_F(ScreenShotManagerTest, F12CopiesTheScreenIntoThePicturesFolderOncePerCapture) {
    manager->gameObject()->AddComponent<MyLib::ScreenShotKey>();
    Input::Inject(InputEvent::KeyPress("F12"));
    Frames(1);
    Input::Inject(InputEvent::KeyPress("F12"));  // while the first capture runs: ignored
    Frames(10);
    const auto saved = SavedPictures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("Stretch Car ", 0), 0u) << saved[0];
    EXPECT_EQ(saved[0].extension(), ".png");
    EXPECT_EQ(ReadFile(saved[0]), ReadFile(manager->ImagePath()));
    const auto shots = Events("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["result"], "ok");
    EXPECT_EQ(shots[0]["path"], saved[0].string());
}
