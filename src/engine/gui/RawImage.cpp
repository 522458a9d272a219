#include "engine/gui/RawImage.h"

#include "engine/gui/RectTransform.h"
#include "engine/render/RenderContent.h"

namespace Engine {

REGISTER_COMPONENT(RawImage, "RawImage") {
    t.Inherit<Graphic>();
    t.Field("texture", &RawImage::texture);
    t.Field("renderTexture", &RawImage::renderTexture);
    t.Field("uvRect", &RawImage::uvRect);
}

void RawImage::Populate(std::vector<UIVertex>& v, std::vector<int>& idx, float) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // uvRect has its origin at the bottom-left; texture rows run from the top.
    const Vector4 uv{uvRect.x, 1 - (uvRect.y + uvRect.w), uvRect.x + uvRect.z, 1 - uvRect.y};
    AddQuad(v, idx, r.x, r.y, r.x + r.width, r.y + r.height, uv, finalColor());
}

}  // namespace Engine
