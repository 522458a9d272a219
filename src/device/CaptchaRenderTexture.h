// CaptchaRenderTexture: renders the camera on its object once into an off-screen image and returns the
// picture as a texture (a preview of a scene without the rest of the screen). The off-screen target
// lives only for the call. Sits on a camera object; main thread only.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <memory>

namespace MyLib {

// Pixel formats a capture can be asked for; every texture is kept as 8-bit RGBA, and the formats
// without alpha are opaque.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };

class CaptchaRenderTexture : public Engine::Component {
public:
    // The camera on the same object, taken when the component is created.
    Engine::Ref<Engine::Camera> cam;

    void Awake() override;

    // A `width` × `height` picture of what the camera sees. `depth` (bits of a depth buffer), `linear`
    // and `mipmap` are accepted for the phone's renderer; this renderer draws in order and keeps one
    // level of sRGB pixels. An empty (transparent) texture when there is no camera or renderer.
    std::shared_ptr<Engine::Texture2D> CaptchaToTexture2D(int width, int height, int depth, bool linear, bool mipmap,
                                                          TextureFormat format);
};

}  // namespace MyLib
