// RenderContent: how content files name rendering assets. A sprite, texture or font field is an
// asset address ("gallery/star.png", "fonts/DejaVuSans.ttf"); an off-screen target is
// {"shared": "SkinPreview", "width": 512, "height": 512}: every field naming the same shared
// target gets the same texture, so a camera and a GUI image can meet on it. A missing asset
// fails the load.
#pragma once
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace Engine {

void FromJson(const Json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx);
void FromJson(const Json& j, std::shared_ptr<Texture2D>& out, LoadContext& ctx);
void FromJson(const Json& j, std::shared_ptr<Font>& out, LoadContext& ctx);
void FromJson(const Json& j, std::shared_ptr<RenderTexture>& out, LoadContext& ctx);

// The off-screen target of that name, created at the given size when nobody holds it yet.
std::shared_ptr<RenderTexture> SharedRenderTexture(const std::string& name, int width, int height);

}  // namespace Engine
