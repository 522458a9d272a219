// RawImage: shows a texture or an off-screen render target (a camera's picture, e.g. the skin
// preview) over its rectangle, with a uv rectangle (x, y, width, height in fractions).
#pragma once
#include "engine/gui/Graphic.h"
#include "engine/render/RenderDevice.h"

#include <memory>

namespace Engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;  // wins over `texture`
    Vector4 uvRect{0, 0, 1, 1};

    void Populate(std::vector<UIVertex>& vertices, std::vector<int>& indices, float scale) override;
    Texture2D* mainTexture() override { return renderTexture ? nullptr : texture.get(); }
    SDL_Texture* rawTexture(SDL_Renderer* renderer) override {
        return renderTexture ? renderTexture->DeviceTexture(renderer) : nullptr;
    }
};

}  // namespace Engine
