/*
 * Turns a sprite, or a plain colour when there is none, into triangles over the object's
 * rectangle. Populate crops position and texture coordinates together, so a partly filled image
 * shows a part of the picture and does not squeeze it. Whole and straight fills are a single quad,
 * while a radial fill is a fan of triangles around the centre, built from a sorted list of angles.
 * Local y points up while v runs down from the top, which is why the v coordinates are swapped
 * throughout.
 */
#include "engine/gui/Image.h"

#include "engine/gui/RectTransform.h"
#include "engine/render/RenderContent.h"

ENGINE_ENUM_NAMES(Engine::ImageType, {"Simple", Engine::ImageType::Simple}, {"Filled", Engine::ImageType::Filled});
ENGINE_ENUM_NAMES(Engine::FillMethod, {"Horizontal", Engine::FillMethod::Horizontal},
                  {"Vertical", Engine::FillMethod::Vertical}, {"Radial360", Engine::FillMethod::Radial360});

namespace Engine {

REGISTER_COMPONENT(Image, "Image") {
    t.Inherit<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::type);  // "type" names the component in content
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
}

// One sprite pixel becomes one canvas unit. Going through SetSizeWithCurrentAnchors gives the
// right size for stretched anchors too, where sizeDelta alone is not the size.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSizeWithCurrentAnchors(0, sprite->rect.z);
    rt->SetSizeWithCurrentAnchors(1, sprite->rect.w);
}

void Image::Populate(std::vector<UIVertex>& v, std::vector<int>& idx, float) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vector4 uv = sprite ? sprite->uv() : Vector4(0, 0, 1, 1);
    const Color c = finalColor();
    const float amount = Mathf::Clamp01(fillAmount);
    // A simple image ignores fillAmount. A full straight fill is the same quad, but a full radial
    // one still goes through the fan.
    if (type == ImageType::Simple || (fillMethod != FillMethod::Radial360 && amount >= 1)) {
        AddQuad(v, idx, r.x, r.y, r.x + r.width, r.y + r.height, uv, c);
        return;
    }
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        // Width and u span shrink by the same factor: 0.25 of a 200 wide image is a 50 wide strip
        // with a quarter of the texture's columns, taken from the side the fill starts at.
        const float w = r.width * amount, du = (uv.z - uv.x) * amount;
        if (fillOrigin == 1) AddQuad(v, idx, r.x + r.width - w, r.y, r.x + r.width, r.y + r.height, {uv.z - du, uv.y, uv.z, uv.w}, c);
        else AddQuad(v, idx, r.x, r.y, r.x + w, r.y + r.height, {uv.x, uv.y, uv.x + du, uv.w}, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        // A fill from the top keeps the first dv of the texture's rows, one from the bottom keeps
        // the last dv.
        const float h = r.height * amount, dv = (uv.w - uv.y) * amount;
        if (fillOrigin == 1) AddQuad(v, idx, r.x, r.y + r.height - h, r.x + r.width, r.y + r.height, {uv.x, uv.y, uv.z, uv.y + dv}, c);
        else AddQuad(v, idx, r.x, r.y, r.x + r.width, r.y + h, {uv.x, uv.w - dv, uv.z, uv.w}, c);
        return;
    }
    // Radial: a fan from the centre to points on the rectangle's edge, swept from the origin side.
    const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // Indexed by fillOrigin: bottom, right, top, left. The index is clamped, so an out-of-range
    // value from content picks the nearest valid side.
    const float startAngle[4] = {-90, 0, 90, 180};  // degrees, counter-clockwise from +x
    const float start = startAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    // The density follows the amount, with 64 steps for a full turn and 16 for a quarter. Two is
    // the minimum, for very small fills.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    // The nearer of the two edge distances along the ray is the one that counts. In a 100 × 100
    // rectangle at 45 degrees both are 50 / 0.707 = 70.7, which gives the corner, centre + (50,
    // 50). A ray parallel to an edge pair gets a huge distance instead of a division by zero.
    auto edgePoint = [&](float deg) {
        const float a = deg * Mathf::Deg2Rad;
        const Vector2 d(std::cos(a), std::sin(a));
        // Scale the direction until it meets the rectangle's edge.
        const float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    auto uvOf = [&](Vector2 p) {
        const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return Vector2(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
    };
    // The lists may already hold triangles, so the fan's indices are counted from here.
    const int base = static_cast<int>(v.size());
    v.push_back({centre, c, uvOf(centre)});
    // The corners inside the sweep must be points of the fan, or the corners get cut off.
    std::vector<float> angles;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    const float cornerDeg[4] = {std::atan2(r.height, r.width) * Mathf::Rad2Deg, 180 - std::atan2(r.height, r.width) * Mathf::Rad2Deg,
                                180 + std::atan2(r.height, r.width) * Mathf::Rad2Deg, 360 - std::atan2(r.height, r.width) * Mathf::Rad2Deg};
    for (float corner : cornerDeg)
        for (int turn = -1; turn <= 1; ++turn) {
            const float a = corner + 360.0f * static_cast<float>(turn);
            const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            // The ends of the sweep are in the list already, so the test is strict. A 200 × 100
            // image filled a quarter clockwise from the top spans 0 to 90 degrees and gains its
            // corner at 26.6. A corner that coincides with a step only adds a triangle without
            // area.
            if (a > lo && a < hi) angles.push_back(a);
        }
    // The corners were appended last and a clockwise sweep was listed downwards. Sorting puts
    // neighbours next to each other and gives both directions the same winding.
    std::sort(angles.begin(), angles.end());
    for (float a : angles) {
        const Vector2 p = edgePoint(a);
        v.push_back({p, c, uvOf(p)});
    }
    // The centre is vertex `base` and the edge points follow it, so n points make n - 1 triangles
    // and the last index is base + n.
    for (int i = 1; i < static_cast<int>(angles.size()); ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
}

}  // namespace Engine
