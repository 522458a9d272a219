/*
 * Points the camera at a temporary target, renders one frame immediately, reads the pixels back
 * and copies them into a texture that was made transparent beforehand. Whatever prevents the copy,
 * the caller still gets that texture and not null.
 */
#include "device/CaptchaRenderTexture.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

#include <cstring>

namespace MyLib {

void CaptchaRenderTexture::Awake() { cam = gameObject()->GetComponent<Engine::Camera>(); }

std::shared_ptr<Engine::Texture2D> CaptchaRenderTexture::CaptchaToTexture2D(int width, int height, int, bool, bool,
                                                                            TextureFormat format) {
    auto target = std::make_shared<Engine::RenderTexture>(width, height);
    auto texture = std::make_shared<Engine::Texture2D>(target->width(), target->height(), Engine::Color::Clear());
    Engine::RenderDevice* device = Engine::RenderDevice::Current();
    Engine::Camera* camera = cam.get();
    if (!camera || !device) {
        Engine::Log::Warning("CaptchaToTexture2D: " + std::string(camera ? "no renderer" : "no camera") + " on " +
                             gameObject()->name);
        return texture;
    }
    camera->targetTexture = target;
    Engine::RenderModule::Ensure().RenderCameraNow(*camera);
    std::vector<uint8_t> pixels = device->ReadPixels(*target);
    camera->targetTexture.reset();
    target.reset();  // the off-screen target is released once copied
    // Each texel is one uint32_t, so 2 × 2 texels need 16 bytes. A read-back of another length is
    // not copied, and the texture stays transparent.
    if (pixels.size() == texture->pixels().size() * 4) {
        std::memcpy(texture->mutablePixels().data(), pixels.data(), pixels.size());
        // The top byte is alpha: 0x00332211 becomes 0xff332211, opaque with its colour unchanged.
        if (format == TextureFormat::RGB24)
            for (uint32_t& p : texture->mutablePixels()) p |= 0xff000000u;
    }
    texture->Apply();
    return texture;
}

}  // namespace MyLib

using MyLib::CaptchaRenderTexture;
REGISTER_COMPONENT(CaptchaRenderTexture, "CaptchaRenderTexture") {}
