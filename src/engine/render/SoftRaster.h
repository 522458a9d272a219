// SoftRaster: fills untextured triangles (a colour per corner) straight into a 32-bit pixel surface,
// for the software renderer's own surfaces (the window's framebuffer, the headless screen). SDL's
// software renderer fills each such triangle through a temporary picture the size of the triangle's
// bounding box when it blends, and interpolates colours pixel by pixel; here a triangle is filled span
// by span, with one colour per row where the colour changes by under two levels across the triangle
// (gradients of skies, ground, panels, the strips of rock layers; each pixel then within a level of
// its own colour), blending straight into the surface.
//
// A pixel is covered when its centre lies inside the triangle; a centre on an edge belongs to the
// triangle on its right or below it, so triangles sharing an edge cover each pixel once. What a pixel
// gets does not depend on the clip: a frame drawn inside a rectangle gives there the pixels of the
// whole frame.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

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

class RowCover;

// Writes `value` (a pixel in the target's layout) over the target's clip, leaving out the rows
// `cover` hides from `number` (no cover: none).
void FillClip(const Target& target, uint32_t value, const RowCover* cover = nullptr, uint32_t number = 0);

// Fills the triangles of `vertices` (every three `indices`, or every three vertices when `indices` is
// null) in order. `blend`: mixed over what is there by their alpha (SDL's blend mode), else written
// as they are. Triangles with an index out of range or a corner that is not a finite number are
// left out. With a `cover`, the triangles are numbered from `first` (one number each, in order, bad
// ones included) and each leaves out the rows the cover hides from its number.
void FillTriangles(const Target& target, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   bool blend, const RowCover* cover = nullptr, uint32_t first = 0);

// The rows of a surface that the later draws of a frame overwrite from edge to edge with opaque
// pixels, so that nothing drawn on them before shows. The draws of a frame are numbered by the caller
// (from 1, a number per triangle) and added from the last to the first; a row is then hidden from
// every draw numbered below the first of the draws that cover it. Only opaque untextured triangles
// cover, each exactly where FillTriangles fills it (within the target's clip); a row covered by many
// narrow pieces may be missed, never the other way.
class RowCover {
public:
    // Nothing hidden, for a surface of `width` × `height` pixels; a row counts as overwritten whole
    // when its columns [left, right) are (right < 0: the surface's width), for draws limited to them.
    void Reset(int width, int height, int left = 0, int right = -1);
    // The triangles of one draw numbered from `first`, as FillTriangles takes them, drawn into
    // `target` (its clip: where the draw may write). Draws are added from the last to the first.
    void AddBackwards(const Target& target, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      uint32_t first);
    // Whether row `y` is overwritten whole by draws numbered from `number` + 1 on.
    bool Hidden(int y, uint32_t number) const {
        return y >= 0 && y < static_cast<int>(from.size()) && number < from[static_cast<size_t>(y)];
    }
    // Whether every row in [y0, y1) is hidden from `number` (an empty range: false).
    bool AllHidden(int y0, int y1, uint32_t number) const;
    // Rows hidden from some draw (for tests and measurements).
    int CoveredRows() const;

private:
    struct Span {
        int x0, x1;
    };
    static constexpr int kSpansPerRow = 6;
    void Add(int y, int x0, int x1, uint32_t number);
    int width = 0;
    int left = 0, right = 0;  // the columns a row overwritten whole has overwritten
    std::vector<uint32_t> from;  // per row: the first number of the draws that cover it whole; 0: none
    std::vector<Span> spans;     // per row, kSpansPerRow slots: the parts covered so far, apart, in order
    std::vector<uint8_t> spanCount;
};

}  // namespace Engine::SoftRaster
