// One camera rendered into a texture: the picture shows what that camera sees at the asked size,
// leaves the screen and the camera's target as they were, and formats without alpha are opaque.
#include "EngineFixture.h"
#include "device/CaptchaRenderTexture.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeRenderer.h"

using namespace Engine;
using MyLib::CaptchaRenderTexture;
using MyLib::TextureFormat;

TEST(CaptchaRenderTextureTest, RendersItsCameraAloneIntoATexture) {
    ResetAll();
    World::Get().CreateScene("Test");
    auto device = RenderDevice::CreateHeadless(40, 40);
    Runtime::SetClearColor(Color::Black());
    Runtime::Frame(1.0 / 60.0);
    const auto screenBefore = device->ReadPixels();

    auto* go = GameObject::Create("PreviewCamera");
    go->transform().setPosition({0, 0, -10});
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // 16 pixels per unit on a 32-pixel target
    camera->backgroundColor = Color(0, 0, 1, 0);
    camera->setEnabled(false);  // drawn only when asked
    auto* capture = go->AddComponent<CaptchaRenderTexture>();
    GameObject::Create("Dot")->AddComponent<ShapeRenderer>()->color = Color(1, 0, 0, 1);

    auto texture = capture->CaptchaToTexture2D(32, 32, 24, false, false, TextureFormat::RGBA32);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 32);
    EXPECT_EQ(texture->height(), 32);
    EXPECT_EQ(texture->GetPixel(16, 16).r, 1.0f) << "the dot at the camera's centre";
    EXPECT_EQ(texture->GetPixel(1, 1).b, 1.0f) << "the camera's background";
    EXPECT_EQ(texture->GetPixel(1, 1).a, 0.0f);
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_TRUE(device->ReadPixels() == screenBefore) << "the screen is not drawn on";

    auto opaque = capture->CaptchaToTexture2D(8, 8, 0, false, false, TextureFormat::RGB24);
    EXPECT_EQ(opaque->GetPixel(0, 0).a, 1.0f);
    ResetAll();
}
