// SoftBlit: draws the game's pictures (textured, tinted, blended rectangles) straight into the
// software renderer's own surface, giving the very pixels SDL's software renderer gives for the same
// draw, alpha channel and rounding included, without its per-pixel divisions.
//
// What SDL does, and so what is done here: a textured rectangle (SDL_RenderCopyF, or a pair of
// textured triangles that SDL finds to form an upright rectangle with one colour) has its float
// corners cut to whole pixels (x, y, width and height each truncated). Drawn at its picture's size it
// is a plain blit, cut by the clip on whole pixels. Drawn scaled, each target pixel takes the picture
// pixel under it in 16.16 fixed steps from the middle of the first one; a rectangle that crosses the
// surface's edge is scaled whole first and then cut, but one inside the surface that the clip cuts is
// re-aimed at the part left (SDL clips its rectangles in floats and rounds them), so its pixels
// depend on the clip: the caller widens a partial redraw over such pictures. Colours are modulated
// and blended with SDL's own integer formulas: the exact /255 formulas when tinted or scaled, SDL's
// faster per-pixel-alpha blit (shifts by 8, which SDL picks on x86 and elsewhere) when drawn at size
// and untinted.
//
// Anything else that SDL would draw (flipped rectangles, lone triangles, odd pairs, rectangles of
// no picture) is handed back to the caller, in order, for SDL to draw between these.
#pragma once
#include "engine/render/SoftRaster.h"

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace Engine::SoftBlit {

// A picture in memory: 0xAABBGGRR words (bytes R, G, B, A), rows of `width` words.
struct Picture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// Whether draws into this target are matched here (32-bit surfaces with red and blue in the low and
// high bytes, either way round, and alpha or nothing in the top byte); false: leave them to SDL.
bool Supports(const SoftRaster::Target& target);

// SDL_RenderCopyF of `from` (null: the whole picture) onto `to`, the texture's colour and alpha
// modulated by `tint`, blend mode BLEND, on a software renderer at scale 1 whose viewport is the
// target. `surface`: where the whole surface lies in the target's pixels when the target (the
// viewport) is only part of it, as between bars (null: the target is all of it). False when it is
// left to SDL (coordinates SDL itself cannot turn into whole pixels); then nothing was drawn.
bool Copy(const SoftRaster::Target& target, const Picture& picture, const SDL_Rect* from, const SDL_FRect& to, SDL_Color tint,
          const SDL_Rect* surface = nullptr);

// SDL_RenderGeometry with `picture` as the texture: the rectangles SDL copies are drawn here, and
// what SDL draws otherwise goes to `sdl` as indices into `vertices` (triangles, in order), which must
// draw them through SDL before this goes on. Input SDL refuses whole (a texture coordinate outside
// 0..1, an index out of range, a count not a multiple of three) goes to `sdl` whole, as it is.
using SdlDraw = std::function<void(const int* indices, int count)>;
void DrawTriangles(const SoftRaster::Target& target, const Picture& picture, const SDL_Vertex* vertices, int vertexCount,
                   const int* indices, int indexCount, const SdlDraw& sdl, const SDL_Rect* surface = nullptr);

}  // namespace Engine::SoftBlit
