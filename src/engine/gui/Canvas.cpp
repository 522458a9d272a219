/*
 * Lays out a GUI tree, draws it and finds what lies under the pointer, with one recursive walk
 * from the canvas's own object for each job. Layout sets the scale and canvas size and places the
 * rectangles; Build runs it first, then draws with the results. RaycastAll does no layout itself,
 * so a caller must have run Layout for the current screen, as EventSystem does. The drawing and
 * hit walks both visit an object before its children and skip inactive branches, so reversed hit
 * order is topmost first.
 */
#include "engine/gui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiModule.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {

REGISTER_COMPONENT(Canvas, "Canvas") { t.Field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::Awake() {
    UiModule::Ensure();
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

namespace {
// Parents before children. `parentOwn` is the rectangle of the parent's RectTransform (null: the
// parent has none, or `go` is where the pass starts and finds its own way up).
void LayoutTree(GameObject* go, const Rect* parentOwn, bool top) {
    if (!go->activeSelf()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt) {
        if (top) rt->ApplyLayout();
        else rt->ApplyLayoutIn(parentOwn ? *parentOwn : rt->RootRect());
    }
    if (auto* grid = go->GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->ApplyLayout();
    // Taken after the grid, which may fit this object's height to its cells.
    Rect own{};
    if (rt) own = top ? rt->rect() : rt->RectIn(parentOwn ? *parentOwn : rt->RootRect());
    // An object without a RectTransform passes null, so its children measure against RootRect and
    // not against a rectangle further up.
    for (const auto& child : go->transform().ownedChildren()) LayoutTree(child.get(), rt ? &own : nullptr, false);
}

// The screen-space bounds of a rectangle, top-left origin (device pixels).
SDL_Rect ScreenBounds(const RectTransform& rt, int targetHeight) {
    Vector2 c[4];
    rt.GetScreenCorners(c);
    // The corners may be in any order, so the box is taken over all four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Rounds outward so that partly covered pixels count, and flips y. With a target height of
    // 1000, y from 100.5 to 300.25 becomes rows 699 to 900, a height of 201.
    const int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
    const int iy0 = static_cast<int>(std::floor(static_cast<float>(targetHeight) - y1));
    const int iy1 = static_cast<int>(std::ceil(static_cast<float>(targetHeight) - y0));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// Holds what is constant for one walk. Alpha and clip vary by branch, so they are passed down as
// arguments and siblings don't affect each other.
struct Walker {
    DrawList& list;
    SDL_Renderer* renderer;
    float scale;
    int targetHeight;

    void Draw(GameObject* go, float alpha, const SDL_Rect* clip) {
        if (!go->activeSelf()) return;
        // Several groups on one object multiply too: 0.5 from above and a group of 0.5 give 0.25,
        // or 0.5 if that group ignores its parents.
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->enabled()) alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Mathf::Clamp01(g->alpha);
        if (alpha <= 0) return;
        RectTransform* rt = go->GetComponent<RectTransform>();
        for (Graphic* gr : go->GetComponents<Graphic>()) {
            if (!gr->enabled()) continue;
            if (clip && rt) {
                const SDL_Rect b = ScreenBounds(*rt, targetHeight);
                if (!SDL_HasIntersection(&b, clip)) continue;  // wholly masked
            }
            GuiDrawContext ctx{&list, scale, alpha, clip, targetHeight};
            gr->Draw(ctx, renderer);
        }
        // A mask clips only what is below it, since this object's own graphics were drawn with the
        // inherited clip. childClip may point at this local, which outlives the recursion below.
        // Masks that don't overlap leave an empty rectangle, which fails the intersection test
        // above.
        SDL_Rect own{};
        const SDL_Rect* childClip = clip;
        if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled() && rt) {
            own = ScreenBounds(*rt, targetHeight);
            if (clip) SDL_IntersectRect(&own, clip, &own);
            childClip = &own;
        }
        for (const auto& child : go->transform().ownedChildren()) Draw(child.get(), alpha, childClip);
    }
};

// `parentOwn` and `top` as for LayoutTree.
void CollectHits(GameObject* go, Vector2 screen, bool inside, std::vector<Graphic*>& out, const Rect* parentOwn,
                 bool top) {
    // Outside a mask nothing below can take the pointer.
    if (!inside || !go->activeSelf()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    Rect own{};
    if (rt) own = top ? rt->rect() : rt->RectIn(parentOwn ? *parentOwn : rt->RootRect());
    // Whether the pointer is over this object, worked out once when first needed.
    int over = -1;
    // Uses rt unchecked, so callers must test rt first. -1 means not yet asked.
    const auto contains = [&] {
        if (over < 0) over = rt->ContainsScreenPointIn(screen, own) ? 1 : 0;
        return over == 1;
    };
    for (Graphic* gr : go->GetComponents<Graphic>())
        if (inside && gr->enabled() && gr->raycastTarget && rt && contains() && CanvasGroup::BlocksRaycastsOf(go))
            out.push_back(gr);
    // Comes after the object's own graphics, which its mask does not restrict.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled() && rt && !contains()) inside = false;
    for (const auto& child : go->transform().ownedChildren())
        CollectHits(child.get(), screen, inside, out, rt ? &own : nullptr, false);
}
}  // namespace

void Canvas::Layout(int screenWidth, int screenHeight) {
    const Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    // At scale 2, a 1500 × 2668 screen gives a canvas of 750 × 1334 units.
    canvasSize = screen / scale;
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (rt) {
        rt->rootSize = canvasSize;
        // Puts the pivot at its fraction of the screen, in pixels: pivot 0.5 on a 1500-pixel width
        // gives x = 750.
        const Vector3 at(screen.x * rt->pivot.x, screen.y * rt->pivot.y, 0);
        if (transform().localPosition() != at) transform().setLocalPosition(at);
    }
    // Moving the root would make the whole tree recompute its matrices: only when it really moves.
    const Vector3 scl(scale, scale, 1);
    if (transform().localScale() != scl) transform().setLocalScale(scl);
    LayoutTree(gameObject(), nullptr, true);
}

void Canvas::Build(DrawList& list, SDL_Renderer* renderer, int screenWidth, int screenHeight) {
    Layout(screenWidth, screenHeight);
    Walker w{list, renderer, scale, screenHeight};
    w.Draw(gameObject(), 1.0f, nullptr);
}

void Canvas::RaycastAll(Vector2 screen, std::vector<Graphic*>& out) const {
    // Collected apart from `out`, so only this canvas's hits are reversed and earlier entries stay
    // in front. A parent P with children A and B, all hit, is appended as B, A, P.
    std::vector<Graphic*> hits;
    CollectHits(gameObject(), screen, true, hits, nullptr, true);
    // Drawn later is on top.
    out.insert(out.end(), hits.rbegin(), hits.rend());
}

}  // namespace Engine
