#include "engine/render/RenderDevice.h"

#include "engine/app/Log.h"
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

bool RetainedFrame::Command::operator==(const Command& o) const {
    auto same = [](const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return kind == o.kind && texture == o.texture && same(color, o.color) && area.x == o.area.x && area.y == o.area.y &&
           area.w == o.area.w && area.h == o.area.h && hasRect == o.hasRect && (!hasRect || SDL_RectEquals(&rect, &o.rect)) &&
           firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex && indexCount == o.indexCount;
}

bool RetainedFrame::operator==(const RetainedFrame& o) const {
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}


uint32_t RenderDevice::NumbersOf(const Command& c) {
    if (c.kind != Command::Geometry) return 1;
    return std::max<uint32_t>(1, (c.indexCount ? c.indexCount : c.vertexCount) / 3);
}

void RenderDevice::CoverRows(size_t from, const SDL_Rect* within) {
    covering = false;
    SoftRaster::Target whole;
    if (from >= pending.commands.size()) return;  // nothing to carry out (a frame's start)
    if (!retained || !directTriangles || !ScreenTarget(nullptr, whole)) return;
    const auto& commands = pending.commands;
    numbers.resize(commands.size());
    coverStates.resize(commands.size());
    CoverState state;
    uint32_t next = 1;
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (c.kind == Command::Target) state.onScreen = c.texture == nullptr;
        if (c.kind == Command::Clip) state.clipped = c.hasRect, state.clip = c.rect;
        numbers[i] = next;
        coverStates[i] = state;
        next += NumbersOf(c);
    }
    if (within) cover.Reset(whole.width, whole.height, within->x, within->x + within->w);
    else cover.Reset(whole.width, whole.height);
    for (size_t i = commands.size(); i-- > from;) {
        const Command& c = commands[i];
        const CoverState& at = coverStates[i];
        if (c.kind != Command::Geometry || c.texture || !at.onScreen) continue;
        SoftRaster::Target target;
        if (!ScreenTarget(at.clipped ? &at.clip : nullptr, target)) continue;
        if (within && !SDL_IntersectRect(&target.clip, within, &target.clip)) continue;
        cover.AddBackwards(target, pending.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                           c.indexCount ? pending.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount),
                           numbers[i]);
    }
    covering = true;
}

bool RenderDevice::HiddenRows(float y0, float y1, uint32_t last) const {
    if (!covering || !(y0 <= y1)) return false;
    // A row beyond each end, for edges SDL rounds outwards.
    const int first = static_cast<int>(std::clamp(std::floor(y0) - 1.0f, 0.0f, static_cast<float>(screenH)));
    const int end = static_cast<int>(std::clamp(std::ceil(y1) + 1.0f, 0.0f, static_cast<float>(screenH)));
    return cover.AllHidden(first, end, last);
}

void RenderDevice::FillScreenRows(const SoftRaster::Target& target, SDL_Color color, uint32_t number) {
    SDL_RenderFlush(sdl);  // what SDL still holds is drawn first
    const SDL_PixelFormat* format = ScreenSurface()->format;
    SoftRaster::FillClip(target, SDL_MapRGBA(format, color.r, color.g, color.b, color.a), covering ? &cover : nullptr, number);
}

bool RenderDevice::ClearIsOverwritten(size_t at) const {
    // Only the screen's own clear, followed by an opaque clear of the whole screen (a camera's
    // viewport) before anything else is drawn there.
    const int w = screenW, h = screenH;
    bool onScreen = true, clipped = false;
    for (size_t i = at + 1; i < pending.commands.size(); ++i) {
        const Command& c = pending.commands[i];
        switch (c.kind) {
            case Command::Target: onScreen = c.texture == nullptr; break;
            case Command::Clip: clipped = c.hasRect; break;
            case Command::ClearRect:
                if (!onScreen) break;
                if (!clipped && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= w && c.rect.y + c.rect.h >= h) return true;
                return false;
            default:
                if (onScreen) return false;
                break;
        }
    }
    return false;
}

void RenderDevice::Flush() {
    CoverRows(flushed);
    bool onScreen = true;
    for (size_t i = 0; i < flushed; ++i)
        if (pending.commands[i].kind == Command::Target) onScreen = pending.commands[i].texture == nullptr;
    for (; flushed < pending.commands.size(); ++flushed) {
        const Command& c = pending.commands[flushed];
        if (c.kind == Command::Target) onScreen = c.texture == nullptr;
        if (c.kind == Command::Clear && onScreen && ClearIsOverwritten(flushed)) continue;
        Execute(c, pending, covering ? numbers[flushed] : 0);
    }
    covering = false;
}

namespace {
struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Add(const SDL_FRect& r) {
        Add(r.x, r.y);
        Add(r.x + r.w, r.y + r.h);
    }
};

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof(SDL_Vertex)) == 0; }
}  // namespace

bool RenderDevice::ChangedArea(SDL_Rect& out) const {
    const auto& now = pending.commands;
    const auto& before = shown.commands;
    if (now.size() != before.size()) return false;
    Bounds b;
    bool onScreen = true;
    // The vertices a geometry draw uses, added to the bounds; false when the two draws differ.
    auto geometry = [&](const Command& n, const Command& o, bool add) {
        auto vertexOf = [](const Frame& f, const Command& c, uint32_t k) -> const SDL_Vertex& {
            const uint32_t v = c.indexCount ? static_cast<uint32_t>(f.indices[c.firstIndex + k]) : k;
            return f.vertices[c.firstVertex + v];
        };
        const uint32_t count = n.indexCount ? n.indexCount : n.vertexCount;
        bool same = n.indexCount == o.indexCount && (n.indexCount || n.vertexCount == o.vertexCount);
        for (uint32_t k = 0; same && k < count; ++k)
            same = (!n.indexCount || pending.indices[n.firstIndex + k] == shown.indices[o.firstIndex + k]) &&
                   SameVertex(vertexOf(pending, n, k), vertexOf(shown, o, k));
        if (same || !add) return same;
        auto addCorner = [&](const SDL_Vertex& v) { b.Add(v.position.x, v.position.y); };
        const uint32_t oldCount = o.indexCount ? o.indexCount : o.vertexCount;
        if (count == oldCount && count % 3 == 0) {
            // Batched draws change a triangle at a time: only the triangles that moved count.
            for (uint32_t k = 0; k < count; k += 3) {
                bool moved = false;
                for (uint32_t j = k; j < k + 3 && !moved; ++j) moved = !SameVertex(vertexOf(pending, n, j), vertexOf(shown, o, j));
                if (!moved) continue;
                for (uint32_t j = k; j < k + 3; ++j) addCorner(vertexOf(pending, n, j)), addCorner(vertexOf(shown, o, j));
            }
            return false;
        }
        for (uint32_t k = 0; k < count; ++k) addCorner(vertexOf(pending, n, k));
        for (uint32_t k = 0; k < oldCount; ++k) addCorner(vertexOf(shown, o, k));
        return false;
    };
    for (size_t i = 0; i < now.size(); ++i) {
        const Command& n = now[i];
        const Command& o = before[i];
        if (n.kind != o.kind || n.texture != o.texture) return false;
        switch (n.kind) {
            case Command::Target: onScreen = n.texture == nullptr; break;
            case Command::Clear:
            case Command::ClearRect:
            case Command::Clip:
                if (!(n == o)) return false;
                break;
            case Command::FillRect:
            case Command::Copy: {
                const bool same = n.area.x == o.area.x && n.area.y == o.area.y && n.area.w == o.area.w && n.area.h == o.area.h &&
                                  std::memcmp(&n.color, &o.color, sizeof(SDL_Color)) == 0;
                if (same) break;
                if (!onScreen) return false;
                b.Add(n.area);
                b.Add(o.area);
                break;
            }
            case Command::Geometry:
                if (geometry(n, o, false)) break;
                if (!onScreen) return false;
                geometry(n, o, true);
                break;
        }
    }
    const int w = screenW, h = screenH;
    if (b.x1 < b.x0) {
        out = {0, 0, 0, 0};
        return true;
    }
    // A margin for edges that the rasteriser rounds outwards.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 2), y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 2);
    const int x1 = std::min(w, static_cast<int>(std::ceil(b.x1)) + 2), y1 = std::min(h, static_cast<int>(std::ceil(b.y1)) + 2);
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    GrowOverPictures(out);
    return true;
}

void RenderDevice::GrowOverPictures(SDL_Rect& area) const {
    // SDL's software renderer draws a textured rectangle (a quad of two triangles, or a copy) as a
    // scaled blit, and a blit cut by the clip samples its picture from another starting point. So
    // the area takes in every picture it cuts, until it cuts none: inside it, every picture is then
    // drawn as a whole redraw draws it.
    if (area.w <= 0 || area.h <= 0) return;
    auto grow = [&](float fx0, float fy0, float fx1, float fy1) {
        const int x0 = std::max(0, static_cast<int>(std::floor(fx0)) - 1), y0 = std::max(0, static_cast<int>(std::floor(fy0)) - 1);
        const int x1 = std::min(screenW, static_cast<int>(std::ceil(fx1)) + 1), y1 = std::min(screenH, static_cast<int>(std::ceil(fy1)) + 1);
        if (x1 <= area.x || x0 >= area.x + area.w || y1 <= area.y || y0 >= area.y + area.h) return false;  // apart
        if (x0 >= area.x && y0 >= area.y && x1 <= area.x + area.w && y1 <= area.y + area.h) return false;  // inside
        const int ax1 = std::max(area.x + area.w, x1), ay1 = std::max(area.y + area.h, y1);
        area.x = std::min(area.x, x0);
        area.y = std::min(area.y, y0);
        area.w = ax1 - area.x;
        area.h = ay1 - area.y;
        return true;
    };
    for (bool grown = true; grown;) {
        grown = false;
        bool onScreen = true;
        for (const Command& c : pending.commands) {
            if (c.kind == Command::Target) onScreen = c.texture == nullptr;
            if (!onScreen || !c.texture) continue;
            if (c.kind == Command::Copy) {
                grown |= grow(c.area.x, c.area.y, c.area.x + c.area.w, c.area.y + c.area.h);
            } else if (c.kind == Command::Geometry) {
                const uint32_t count = c.indexCount ? c.indexCount : c.vertexCount;
                for (uint32_t k = 0; k + 2 < count; k += 3) {
                    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                    for (uint32_t j = k; j < k + 3; ++j) {
                        const uint32_t v = c.indexCount ? static_cast<uint32_t>(pending.indices[c.firstIndex + j]) : j;
                        const SDL_FPoint& p = pending.vertices[c.firstVertex + v].position;
                        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                    }
                    grown |= grow(x0, y0, x1, y1);
                }
            }
        }
    }
}

namespace {
// Whether a screen draw leaves `area` untouched: its corners' box, widened by the rasteriser's
// outward rounding, misses it. Such a draw changes nothing under the clip, so it is not sent at all
// (on GL each draw costs the same whatever the clip: a still title's pulsing button would otherwise
// send the whole scene every frame).
bool Misses(const RetainedFrame& frame, const RetainedFrame::Command& c, const SDL_Rect& area) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    switch (c.kind) {
        case RetainedFrame::Command::FillRect:
        case RetainedFrame::Command::Copy:
            x0 = c.area.x, y0 = c.area.y, x1 = c.area.x + c.area.w, y1 = c.area.y + c.area.h;
            break;
        case RetainedFrame::Command::Geometry:
            if (c.firstVertex + c.vertexCount > frame.vertices.size()) return false;
            for (uint32_t k = 0; k < c.vertexCount; ++k) {
                const SDL_FPoint& p = frame.vertices[c.firstVertex + k].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            break;
        default: return false;
    }
    if (!(x0 <= x1 && y0 <= y1)) return c.kind == RetainedFrame::Command::Geometry && c.vertexCount == 0;
    constexpr float kMargin = 2.0f;
    return x1 + kMargin <= static_cast<float>(area.x) || y1 + kMargin <= static_cast<float>(area.y) ||
           x0 - kMargin >= static_cast<float>(area.x + area.w) || y0 - kMargin >= static_cast<float>(area.y + area.h);
}
}  // namespace

void RenderDevice::FlushWithin(const SDL_Rect& area) {
    bool onScreen = true;
    bool screenClipped = false;  // the frame's own clip on the screen
    SDL_Rect screenClip{};
    bool hidden = false;  // the screen's clip and `area` do not meet: screen draws are skipped
    auto applyScreenClip = [&] {
        SDL_Rect r = area;
        hidden = area.w <= 0 || area.h <= 0 || (screenClipped && !SDL_IntersectRect(&screenClip, &area, &r));
        if (!hidden) SDL_RenderSetClipRect(sdl, &r);
    };
    applyScreenClip();
    // Only what is drawn inside the area can hide anything.
    CoverRows(0, &area);
    for (size_t i = 0; i < pending.commands.size(); ++i) {
        const Command& c = pending.commands[i];
        switch (c.kind) {
            case Command::Target:
                Execute(c, pending);
                onScreen = c.texture == nullptr;
                if (onScreen) applyScreenClip();
                continue;
            case Command::Clip:
                if (!onScreen) break;
                screenClipped = c.hasRect;
                screenClip = c.rect;
                applyScreenClip();
                continue;
            case Command::Clear:
                if (!onScreen) break;
                if (SoftRaster::Target target; !hidden && covering && ClippedScreenTarget(target)) {
                    FillScreenRows(target, c.color, numbers[i]);
                } else if (!hidden) {
                    // A clear ignores the clip: fill the area instead, overwriting as a clear does.
                    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(sdl, nullptr);
                    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                }
                continue;
            default:
                if (onScreen && (hidden || Misses(pending, c, area))) continue;
                break;
        }
        Execute(c, pending, covering ? numbers[i] : 0);
    }
    covering = false;
    // Leave the clip as the frame itself left it.
    SDL_RenderSetClipRect(sdl, onScreen && screenClipped ? &screenClip : nullptr);
    flushed = pending.commands.size();
}


void RenderDevice::TexturesChanging() {
    RenderDevice* d = Current();
    if (!d || !d->retained) return;
    d->Flush();
    d->invalid = true;
}

void RenderDevice::SetRetainedFrames(bool retain) {
    if (retained == retain) return;
    if (retained) Flush();
    retained = retain;
    pending.clear();
    shown.clear();
    flushed = 0;
    invalid = true;
}

void RenderDevice::Present() {
    PresentFrame();
    // SDL maps a finger's place on the window into the renderer's viewport when the touch arrives
    // (between frames), clamping it to the viewport's edges: a screen drawn into part of the window's
    // pixels (a scaled canvas) keeps its viewport only while it is drawn, so touches stay whole-window
    // points for WindowToScreen.
    if (canvasScaled) SDL_RenderSetViewport(sdl, nullptr);
}

void RenderDevice::PresentFrame() {
    SDL_Rect area{};
    if (retained && !invalid && flushed == 0 && pending == shown) {
        stats.unchanged++;
        pending.clear();
        return;
    }
    if (retained && !invalid && flushed == 0 && KeepsItsPixels() && ChangedArea(area)) {
        FlushWithin(area);
        SDL_RenderFlush(sdl);
        if (checkFrames) CheckPartialFrame(area);
        if (window && area.w > 0 && area.h > 0) {
            if (kind == "software") {
                const SDL_Rect inWindow{area.x + screenAt.x, area.y + screenAt.y, area.w, area.h};
                SDL_UpdateWindowSurfaceRects(window, &inWindow, 1);
            } else {
                SDL_RenderPresent(sdl);  // the canvas shows what it kept, with the area drawn anew
            }
        }
        stats.partial++;
    } else {
        if (retained) Flush();
        if (window) ShowScreen();
        invalid = false;
    }
    stats.shown++;
    if (retained) std::swap(pending, shown);
    pending.clear();
    flushed = 0;
}

void RenderDevice::CheckPartialFrame(const SDL_Rect& area) {
    const std::vector<uint8_t> partial = ReadPixels();
    flushed = 0;
    Flush();  // the same frame drawn whole over it
    const std::vector<uint8_t> whole = ReadPixels();
    size_t at = 0;
    while (at < partial.size() && at < whole.size() && partial[at] == whole[at]) ++at;
    if (partial.size() == whole.size() && at == partial.size()) return;
    const int pixel = static_cast<int>(at / 4);
    Log::Error("a frame drawn only inside " + std::to_string(area.x) + "," + std::to_string(area.y) + " " +
               std::to_string(area.w) + "x" + std::to_string(area.h) + " differs from the whole frame at pixel " +
               std::to_string(pixel % std::max(1, screenW)) + "," + std::to_string(pixel / std::max(1, screenW)));
    std::abort();
}

}  // namespace Engine
