// SoftRaster: fills untextured triangles (a colour per corner) straight into a 32-bit pixel surface,
// for the software renderer's own surfaces (the window's framebuffer, the headless screen). SDL's
// software renderer fills each such triangle through a temporary picture the size of the triangle's
// bounding box when it blends, and interpolates colours pixel by pixel; here a triangle is filled span
// by span, with one colour per row where the colour only changes downwards (gradients of skies,
// ground, panels), blending straight into the surface.
//
// A pixel is covered when its centre lies inside the triangle; a centre on an edge belongs to the
// triangle on its right or below it, so triangles sharing an edge cover each pixel once. What a pixel
// gets does not depend on the clip: a frame drawn inside a rectangle gives there the pixels of the
// whole frame.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace Engine::SoftRaster {

// A 32-bit surface to draw into, and the rectangle drawing is limited to (pixels, top-left origin).
struct Target {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
    SDL_Rect clip{0, 0, 0, 0};
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    bool hasAlpha = true;  // the surface keeps an alpha channel (written as a blend writes it)
};

// The target for an SDL surface of 4 bytes a pixel, limited to `clip` (null: the whole surface);
// false for other formats.
bool TargetFor(SDL_Surface* surface, const SDL_Rect* clip, Target& out);

// Fills the triangles of `vertices` (every three `indices`, or every three vertices when `indices` is
// null) in order. `blend`: mixed over what is there by their alpha (SDL's blend mode), else written
// as they are. Triangles with an index out of range or a corner that is not a finite number are
// left out.
void FillTriangles(const Target& target, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   bool blend);

}  // namespace Engine::SoftRaster
