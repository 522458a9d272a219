/*
 * Turns a graphic's local geometry into screen vertices. Draw has Populate fill the vertices and
 * indices and picks the texture; GuiDrawContext::Submit then applies the object's matrix, flips y
 * and multiplies in the group alpha. The static buffers are reused by the next graphic on the same
 * thread.
 */
#include "engine/gui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiModule.h"
#include "engine/render/DrawList.h"
#include "engine/tween/Tweens.h"

namespace Engine {

REGISTER_COMPONENT(Graphic, "Graphic") {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Graphic::Awake() { UiModule::Ensure(); }

void Graphic::CrossFadeTint(Color target, float seconds) {
    // A fade still running would go on writing `tint` over the new one. The new fade starts from
    // the current tint, so interrupting one causes no jump.
    Tweens::Kill(TweenHandle{tintTween});
    tintTween = 0;
    if (seconds <= 0) {
        tint = target;
        return;
    }
    TweenSettings s;
    s.ease = Ease::Linear;
    s.unscaled = true;
    tintTween = Tweens::ToColor(this, tint, target, seconds, [this](const Color& c) { tint = c; }, s).value;
}

void GuiDrawContext::Submit(const Graphic& g, const std::vector<UIVertex>& v, const std::vector<int>& idx, Texture2D* texture,
                            SDL_Texture* raw) {
    if (v.empty() || idx.empty()) return;
    static thread_local std::vector<SDL_Vertex> out;
    out.resize(v.size());
    const Matrix4& m = g.transform().localToWorldMatrix();
    const float th = static_cast<float>(targetHeight);
    // Clamps before the cast to stay within a byte, and rounds to nearest: 0.5 becomes 128.
    auto b = [](float x) { return static_cast<Uint8>(Mathf::Clamp01(x) * 255.0f + 0.5f); };
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector4 p = m * Vector4(v[i].position, 0, 1);
        const Color& c = v[i].color;
        out[i] = {{p.x, th - p.y}, {b(c.r), b(c.g), b(c.b), b(c.a * alpha)}, {v[i].uv.x, v[i].uv.y}};
    }
    list->AddScreen(texture, raw, out.data(), out.size(), idx.data(), idx.size(), 0, 0, clip);
}

void Graphic::Draw(GuiDrawContext& context, SDL_Renderer* renderer) {
    static thread_local std::vector<UIVertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    Populate(v, idx, context.scale);
    SDL_Texture* raw = renderer ? rawTexture(renderer) : nullptr;
    // The raw texture wins; mainTexture() is asked for only when there is none.
    context.Submit(*this, v, idx, raw ? nullptr : mainTexture(), raw);
}

void Graphic::AddQuad(std::vector<UIVertex>& v, std::vector<int>& idx, float x0, float y0, float x1, float y1, Vector4 uv,
                      Color c) const {
    // Indices are relative to the vertices already present, so quads can be chained: a second one
    // starts at 4 and adds 4, 5, 6 and 4, 6, 7.
    const int b = static_cast<int>(v.size());
    // uv.y belongs to the y1 edge and uv.w to y0, because y1 ends up on top once Submit flips y.
    v.push_back({{x0, y1}, c, {uv.x, uv.y}});
    v.push_back({{x1, y1}, c, {uv.z, uv.y}});
    v.push_back({{x1, y0}, c, {uv.z, uv.w}});
    v.push_back({{x0, y0}, c, {uv.x, uv.w}});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

}  // namespace Engine
