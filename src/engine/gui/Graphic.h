// Graphic: base of everything a canvas draws (image, raw image, text). It fills its layout
// rectangle with triangles in local canvas units; the canvas turns them into screen pixels, in
// hierarchy order, multiplied by the alpha of the canvas groups above it and clipped by rect masks.
// `color` is the configured colour; `tint` is the button's colour tint on top of it. Graphics with
// raycastTarget are what the input event dispatcher hits.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <vector>

namespace Engine {

class RectTransform;
class Texture2D;

struct UIVertex {
    Vector2 position;  // local canvas units
    Color color;
    Vector2 uv;
};

class DrawList;
class Graphic;

// What a canvas hands each graphic it draws: where the triangles go and how they are changed.
struct GuiDrawContext {
    DrawList* list = nullptr;
    float scale = 1;              // pixels per canvas unit
    float alpha = 1;              // product of the canvas groups above
    const SDL_Rect* clip = nullptr;  // rect masks above, target pixels (top-left), or none
    int targetHeight = 0;
    // Transforms local triangles to the screen and adds them.
    void Submit(const Graphic& g, const std::vector<UIVertex>& vertices, const std::vector<int>& indices,
                Texture2D* texture, SDL_Texture* raw);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();  // run-time colour tint (buttons)

    RectTransform* rectTransform() const;
    // Appends this graphic's triangles; `scale` is the canvas scale factor (pixels per canvas unit).
    virtual void Populate(std::vector<UIVertex>& vertices, std::vector<int>& indices, float scale) = 0;
    virtual Texture2D* mainTexture() { return nullptr; }
    virtual SDL_Texture* rawTexture(SDL_Renderer* /*renderer*/) { return nullptr; }
    // Adds this graphic to a canvas's draw list (Populate, then one submission; text has one per line).
    virtual void Draw(GuiDrawContext& context, SDL_Renderer* renderer);
    // The colour the vertices get: color × tint.
    Color finalColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    // Fades the tint to a colour over real seconds (0: at once).
    void CrossFadeTint(Color target, float seconds);

    void Awake() override;

protected:
    // A quad over the rectangle with the given texture coordinates (u0, v0 top-left; u1, v1 bottom-right).
    void AddQuad(std::vector<UIVertex>& vertices, std::vector<int>& indices, float x0, float y0, float x1, float y1,
                 Vector4 uv, Color c) const;

private:
    uint64_t tintTween = 0;
};

}  // namespace Engine
