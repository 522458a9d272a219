// RenderDevice: the drawing back end. In a window it is SDL's GL renderer on a resizable portrait
// window where the GPU is real, and SDL's software renderer drawing straight into the window's
// framebuffer where GL would only be emulated on the CPU (no GPU device, or Mesa's llvmpipe); the
// choice is logged and can be forced. Headless it is SDL's software renderer onto a surface. All draw
// through one SDL_Renderer, so everything above sees one device. It clears, draws textured or
// coloured triangles and rectangles in screen pixels (origin top-left), and captures the frame to PNG.
// On the software renderer's own surface, untextured triangles are filled by SoftRaster, straight into
// the surface (SDL's own fill goes through a temporary picture per triangle), and pictures (textured
// rectangles of a Texture2D) are drawn by SoftBlit with SDL's own pixels, without its per-pixel
// divisions; other textured triangles, untextured rectangles and off-screen targets stay with SDL.
// In a window the game may draw into an off-screen picture of the screen, scaled into the window when
// it is shown (a simulated phone, a lowered resolution, a letterboxed window on GL). On the software
// renderer a screen the window shows at its own size between bars (a portrait screen in a landscape
// window) is drawn straight into the window's framebuffer instead, inside a viewport; the bars are
// made black when the screen takes a new place. In a browser a lowered resolution is drawn straight
// into the canvas instead: its own pixels are made the screen's size, and the page stretches them
// over the same box (no picture of the screen drawn and scaled into the canvas every frame).
//
// A window's device keeps its frames (retained frames): the draws of a frame are recorded and only
// carried out when the frame is shown or its pixels are read. A frame whose draws are the same as the
// one on screen, with no texture changed and the window not exposed or resized since, is not drawn
// again and not presented: a still screen costs no rasterising, and anything that moves is drawn in
// the frame it moves. The software renderer keeps the window's pixels between frames, so there a
// frame that differs only in some draws is drawn again inside the rectangle those draws cover, old
// and new, and only that rectangle goes to the screen. Reading the pixels (screenshots, captures)
// always gives the current picture.
// The device is RenderDevice.cpp, its retained frames RetainedFrames.cpp, the choice of a window's
// renderer RendererChoice.cpp; the pictures it draws are Texture2D and RenderTexture.
// One per process (a declared singleton): created by main() or a test, reached by Current().
#pragma once
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/RetainedFrame.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <vector>

namespace Engine {

class RenderDevice {
public:
    // Opens a window (false + error text when there is no display) or a headless surface. SDL's
    // invisible video drivers count as no display unless `acceptInvisible` (tests of the window's own
    // code paths run on the offscreen driver).
    static std::unique_ptr<RenderDevice> CreateWindowed(int width, int height, const std::string& title, std::string& error,
                                                        RendererChoice choice = RendererChoice::Auto,
                                                        bool acceptInvisible = false);
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();

    static RenderDevice* Current();
    // Parses "auto", "gl" or "software"; false for anything else.
    static bool ParseRendererChoice(const std::string& text, RendererChoice& out);
    // Whether the GL renderer's description names a CPU rasteriser (Mesa's llvmpipe, softpipe, ...).
    static bool IsSoftwareGl(const std::string& glRenderer);

    bool headless() const { return window == nullptr; }
    // The game's screen in pixels (what it draws into): Screen::width() × Screen::height().
    int width() const { return screenW; }
    int height() const { return screenH; }
    SDL_Renderer* renderer() const { return sdl; }
    SDL_Window* sdlWindow() const { return window; }
    // "gl" or "software" (headless: "software").
    const std::string& rendererName() const { return kind; }

    void Clear(Color c);
    void FillRect(float x, float y, float w, float h, Color c);
    void DrawTexture(Texture2D& texture, float x, float y, float w, float h, Color tint);
    void DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices = nullptr);
    // Sees every batch of triangles as it is drawn, in target pixels (origin top-left), with its
    // texture (null: vertex colours only): for tools that keep a frame as vectors. Empty: none.
    using GeometryTap = std::function<void(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                           const std::vector<int>* indices)>;
    void SetGeometryTap(GeometryTap tap) { geometryTap = std::move(tap); }
    // The vertices that the following DrawIndexed calls index into (the caller keeps them unchanged
    // until its last DrawIndexed).
    void UseVertices(const std::vector<SDL_Vertex>& vertices);
    void DrawIndexed(SDL_Texture* texture, const int* indices, int count);
    // Where the next draws go: an off-screen target texture, or the screen (null).
    void SetTarget(SDL_Texture* target);
    // Limits drawing to a rectangle in target pixels (origin top-left); null: no limit.
    void SetClip(const SDL_Rect* rect);
    // Overwrites a rectangle with a colour, alpha included (a camera's viewport clear).
    void ClearRect(const SDL_Rect& rect, Color c);
    // Frame start: takes the window's size, commits the Screen's changes and makes the drawing surface
    // the Screen's size. In a window the game draws into an off-screen picture whenever that differs
    // from the window (a simulated phone, a letterboxed landscape window, a lowered resolution); Present
    // scales it into the window.
    void SyncScreen();
    // Draws what a simulated phone's hardware hides (rounded corners, the notch) and the home
    // indicator over the finished frame, before it is captured or shown.
    void DrawScreenMask();
    // A window position (SDL window coordinates, origin top-left) as a screen pixel, origin bottom-left;
    // positions over the bars are clamped to the screen's edge.
    Vector2 WindowToScreen(float x, float y) const;
    // Where the screen's picture sits in the window's drawable, pixels (origin top-left).
    SDL_Rect PresentRect() const;
    void Present();
    // Writes the current frame as PNG; false on failure (logged).
    bool CapturePng(const std::string& path);
    // The current frame's pixels as RGBA bytes, rows from the top (captures, tests).
    std::vector<uint8_t> ReadPixels();
    // The pixels of an off-screen target as RGBA bytes; empty when it has none on this device.
    std::vector<uint8_t> ReadPixels(RenderTexture& target);

    // Retained frames (see above): on by default in a window, off headless.
    void SetRetainedFrames(bool retain);
    bool retainedFrames() const { return retained; }
    // The next frame is drawn and shown even when it is the same (the window was exposed, resized).
    void Invalidate() { invalid = true, barsToClear = true; }
    // Whether this frame's draws are wanted; a headless frame nobody looks at turns it off and the
    // overlay pass draws nothing.
    void SetDrawing(bool drawing) { drawingFrame = drawing; }
    bool drawing() const { return drawingFrame; }
    struct FrameStats {
        uint64_t shown = 0;      // frames drawn and presented
        uint64_t unchanged = 0;  // frames the same as the one on screen, neither drawn nor presented
        uint64_t partial = 0;    // of the shown frames, those drawn only where they changed
    };
    const FrameStats& frameStats() const { return stats; }
    // Checking mode (STRETCHCAR_CHECK_FRAMES=1, for tests): a headless device keeps its frames too,
    // and every frame drawn only where it changed is drawn again whole and compared; a difference
    // stops the run. What the game computes does not change.
    bool checkingFrames() const { return checkFrames; }
    // Untextured triangles on the software renderer's own surface are filled by the game's own
    // rasteriser (SoftRaster: no per-triangle temporary pictures, one colour a row for vertical
    // gradients); off: SDL fills them. On by default (tests compare the two).
    void SetOwnTriangleFill(bool own) { directTriangles = own; }
    // Pictures (textured rectangles: copies, and pairs of textured triangles SDL takes for one) on
    // the software renderer's own surface are drawn by the game (SoftBlit), with SDL's very pixels;
    // off: SDL draws them. On by default (tests compare the two).
    void SetOwnPictureBlits(bool own) { directBlits = own; }
    // Texture contents changed: a retained frame is drawn again. Draws recorded before it are carried
    // out first, so they still see the old contents (as they would have when drawn at once).
    static void TexturesChanging();

private:
    RenderDevice() = default;
    bool CreateHeadlessSurface(int width, int height);
    bool OpenRenderer(RendererChoice choice, std::string& error);

    // One recorded draw, and a recorded frame (RetainedFrame.h).
    using Command = RetainedFrame::Command;
    using Frame = RetainedFrame;
    void Record(const Command& c) { pending.commands.push_back(c); }
    // Carries out one draw. While a recorded frame is carried out on the software renderer's own
    // screen, `number` is the draw's first number in the frame's row cover (see CoverRows).
    void Execute(const Command& c, const Frame& f, uint32_t number = 0);
    // Before the recorded draws from `from` on are carried out on the software renderer's own screen:
    // numbers them (one a triangle, at least one a draw) and finds the rows, and the pieces of rows,
    // that later opaque fills overwrite, which the draws before them then leave out; `within`: the
    // draws are limited to that rectangle (a frame drawn only where it changed). Elsewhere nothing is
    // hidden.
    void CoverRows(size_t from, const SDL_Rect* within = nullptr);
    // Whether a draw covering the rows [y0, y1) of the screen, numbered up to `last`, would be
    // overwritten whole by later draws of the frame being carried out.
    bool HiddenRows(float y0, float y1, uint32_t last) const;
    // The number of numbers draw `c` takes.
    static uint32_t NumbersOf(const Command& c);
    // Fills the clip of `target` (the screen's pixels, from ScreenTarget) with one colour, leaving out
    // the rows hidden from `number` while the cover holds.
    void FillScreenRows(const SoftRaster::Target& target, SDL_Color color, uint32_t number);
    // Drawing onto the screen of a frame whose hidden rows are known.
    bool Covered() const { return covering && SDL_GetRenderTarget(sdl) == nullptr; }
    // Carries out the recorded draws not yet carried out.
    void Flush();
    // Whether a full-screen clear is overwritten before anything is drawn on the screen.
    bool ClearIsOverwritten(size_t at) const;
    // The screen rectangle where the recorded frame differs from the one shown; false when they
    // differ in more than where things are drawn (other draws, textures, targets, clips).
    bool ChangedArea(SDL_Rect& out) const;
    // Widens a changed area until no picture (textured rectangle) crosses its edge.
    void GrowOverPictures(SDL_Rect& area) const;
    // Carries out the whole recorded frame with the screen's drawing limited to `area`.
    void FlushWithin(const SDL_Rect& area);
    bool KeepsItsPixels() const;
    // The surface the renderer draws into when it can be written directly (software renderer, no
    // target texture, window pixels); null otherwise.
    SDL_Surface* DirectSurface() const;
    // The surface the screen's draws go straight into, whatever the draws go to now: the software
    // renderer's own surface, as DirectSurface gives it while the screen is the target; else null.
    SDL_Surface* ScreenSurface() const;
    // The screen's pixels in ScreenSurface (all of it, or the part between the bars), limited to
    // `clip` (screen pixels; null: the whole screen); false when there is no such surface.
    bool ScreenTarget(const SDL_Rect* clip, SoftRaster::Target& out) const;
    // ScreenTarget limited by the clip SDL draws with now.
    bool ClippedScreenTarget(SoftRaster::Target& out) const;
    void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* idx, int indexCount, uint32_t number = 0);
    // Where the game can draw `texture` itself (SoftBlit): the direct surface at scale 1, limited by
    // the clip, and the texture's pixels, the same as the device copy. False: SDL draws it.
    // `surface`: the whole surface in the target's pixels (the screen may be only part of it).
    bool OwnBlitTarget(SDL_Texture* texture, SoftRaster::Target& target, SoftBlit::Picture& picture, SDL_Rect& surface) const;
    // Puts the finished screen in the window: scaled into it when the screen is an off-screen picture.
    void ShowScreen();
    // Present's drawing and showing of the frame (or not, when it is unchanged).
    void PresentFrame();
    // Checking mode: the frame just drawn inside `area` must equal the frame drawn whole.
    void CheckPartialFrame(const SDL_Rect& area);

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    int screenW = 1, screenH = 1;
    int headlessW = 1, headlessH = 1;  // the headless "window": the size asked for at creation
    SDL_Texture* screenTexture = nullptr;  // windowed: the off-screen screen, when the window is not it
    // Windowed, no off-screen screen: where the screen's top-left is in the window's pixels (beside
    // it, bars), and the window surface the bars were last made black on.
    SDL_Point screenAt{0, 0};
    SDL_Surface* shownSurface = nullptr;
    // GL on a window that scales its own pixels (a browser's canvas), made the screen's size for a
    // lowered resolution: the screen is drawn straight into those pixels, its viewport the bottom-left
    // screenW × screenH of what SDL takes for the window's full size.
    bool canvasScaled = false;
    bool barsToClear = true;
    DeviceOrientation windowShape = DeviceOrientation::Portrait;  // a simulated phone's window follows its turns
    GeometryTap geometryTap;
    std::string kind = "software";
    // The vertices of UseVertices (immediate mode draws from them, the tap sees them).
    const std::vector<SDL_Vertex>* usedVertices = nullptr;
    int usedCount = 0;
    // Retained mode.
    bool retained = false;
    bool invalid = true;
    bool drawingFrame = true;
    bool checkFrames = false;
    bool directTriangles = true;
    bool directBlits = true;
    Frame pending, shown;
    size_t flushed = 0;  // commands of `pending` already carried out
    // The row cover of the draws being carried out (CoverRows); `covering` while it holds.
    SoftRaster::RowCover cover;
    std::vector<uint32_t> numbers;  // per command of `pending`: its first number in the cover
    struct CoverState {
        bool onScreen = true, clipped = false;
        SDL_Rect clip{};
    };
    std::vector<CoverState> coverStates;  // per command of `pending`: the target and clip it draws with
    bool covering = false;
    uint32_t usedBase = 0;
    FrameStats stats;
};

}  // namespace Engine
