/*
 * Builds sprites from textures and registers the loaders through which Assets turns an address
 * into a texture or a sprite. A sprite load asks Assets for the texture first and wraps it with
 * Create; when LoadTexture fails it logs the reason, and the null passes on as a null sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The size must be read before the move below empties the pointer.
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Vector4 Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A rect of {64, 0, 64, 32} in a 128 x 64 texture gives (0.5, 0, 1, 0.5).
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

namespace {
std::shared_ptr<Texture2D> LoadTexture(const std::string& address) {
    auto path = AssetPath::Resolve(address);
    std::error_code ec;
    // With an error code, a failed lookup returns false instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        Log::Error(address + ": no such picture" + (path ? " (" + path->string() + ")" : std::string()));
        return nullptr;
    }
    auto t = Texture2D::LoadImageFile(path->string());
    if (!t) Log::Error(address + ": not a PNG or JPEG picture");
    return t;
}

// The global's constructor does the registration during static initialisation.
struct RegisterImageLoaders {
    RegisterImageLoaders() {
        Assets::RegisterLoader<Texture2D>(LoadTexture);
        Assets::RegisterLoader<Sprite>([](const std::string& address) -> std::shared_ptr<Sprite> {
            auto t = Assets::Load<Texture2D>(address);
            return t ? Sprite::Create(t) : nullptr;
        });
    }
} gRegisterImageLoaders;
}  // namespace

}  // namespace Engine
