// Image: a sprite (or plain colour) filling its rectangle. Filled images show only `fillAmount`
// (0…1) of it: horizontally or vertically from an edge, or radially as a sweep around the centre
// starting at `fillOrigin` (0 bottom, 1 right, 2 top, 3 left), clockwise unless told otherwise.
#pragma once
#include "engine/gui/Graphic.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // null: plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: see above
    bool fillClockwise = true;

    void Populate(std::vector<UIVertex>& vertices, std::vector<int>& indices, float scale) override;
    Texture2D* mainTexture() override { return sprite ? sprite->texture.get() : nullptr; }
    // Sizes the rectangle to the sprite's own pixel size.
    void SetNativeSize();
};

}  // namespace Engine
