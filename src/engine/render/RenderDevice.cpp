#include "engine/render/RenderDevice.h"

#include "engine/app/Log.h"
#include "engine/app/WindowEvents.h"
#include "engine/render/DeviceTextures.h"
#include "engine/render/PngFile.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Engine {
namespace {
RenderDevice* gCurrent = nullptr;

// SDL's software renderer blends a triangle pixel by pixel. Untextured triangles whose corners are all
// opaque cover what is under them whatever the blend, so they are drawn without blending: the same
// pixels, sooner.
void SdlTriangles(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Vertex* v, int count, const int* idx, int indexCount) {
    bool opaque = texture == nullptr;
    if (opaque && idx) {
        for (int i = 0; i < indexCount && opaque; ++i) opaque = idx[i] >= 0 && idx[i] < count && v[idx[i]].color.a == 255;
    } else if (opaque) {
        for (int i = 0; i < count && opaque; ++i) opaque = v[i].color.a == 255;
    }
    if (opaque) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl, texture, v, count, idx, indexCount);
    if (opaque) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

// Clamps and rounds as Pack does, so a colour drawn directly and one stored in a texture give the
// same bytes.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}


// Window events after which the picture on screen must be drawn again.
int InvalidateOnWindowEvent(void* data, SDL_Event* e) {
    auto* device = static_cast<RenderDevice*>(data);
    // An event watch sees the events of every window, so those of other windows are passed over.
    if (e->type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e->window.windowID) == device->sdlWindow()) {
        switch (e->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: device->Invalidate(); break;
            default: break;
        }
    }
    // SDL ignores what an event watch returns.
    return 0;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(int width, int height, const std::string& title, std::string& error,
                                                          RendererChoice choice, bool acceptInvisible) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing when there is no display; treat those as none.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (!acceptInvisible && (name == "offscreen" || name == "dummy" || name == "evdev")) {
        error = "no display found (SDL video driver \"" + name + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto d = std::unique_ptr<RenderDevice>(new RenderDevice());
    // A window bigger than the desktop (a simulated phone's full pixel size) is scaled down to fit it,
    // keeping its proportions.
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.92 * usable.w / width, 0.92 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    d->windowShape = IsLandscape(Screen::currentOrientation()) ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
    d->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!d->OpenRenderer(choice, error)) return nullptr;
    if (const char* check = std::getenv("STRETCHCAR_CHECK_FRAMES"); check && std::string(check) == "1") d->checkFrames = true;
    SDL_SetRenderDrawBlendMode(d->sdl, SDL_BLENDMODE_BLEND);
    DeviceTextures::AddRenderer(d->sdl);
    d->retained = true;
    SDL_AddEventWatch(&InvalidateOnWindowEvent, d.get());
    gCurrent = d.get();
    d->SyncScreen();
    return d;
}

// Draws into a surface in memory. Calls go straight to SDL unless the frame check is switched on,
// which needs retained frames to compare.
std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    auto d = std::unique_ptr<RenderDevice>(new RenderDevice());
    if (const char* check = std::getenv("STRETCHCAR_CHECK_FRAMES"); check && std::string(check) == "1") {
        d->checkFrames = true;
        d->retained = true;
    }
    d->headlessW = std::max(1, width);
    d->headlessH = std::max(1, height);
    Screen::SetWindowSize(d->headlessW, d->headlessH);
    Screen::BeginFrame();
    // The surface takes the size Screen settled on in BeginFrame, which need not be the size asked
    // for; SyncScreen makes the same comparison later.
    if (!d->CreateHeadlessSurface(Screen::width(), Screen::height())) return nullptr;
    gCurrent = d.get();
    return d;
}

bool RenderDevice::CreateHeadlessSurface(int width, int height) {
    if (sdl) {
        DeviceTextures::RemoveRenderer(sdl);
        SDL_DestroyRenderer(sdl);
        sdl = nullptr;
    }
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Log::Error(std::string("cannot create the headless renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    DeviceTextures::AddRenderer(sdl);
    screenW = width;
    screenH = height;
    return true;
}

RenderDevice::~RenderDevice() {
    if (window) SDL_DelEventWatch(&InvalidateOnWindowEvent, this);
    if (gCurrent == this) {
        gCurrent = nullptr;
        // Without a device the screen is the layout's size again.
        Screen::SetWindowSize(750, 1334);
        Screen::BeginFrame();
    }
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    DeviceTextures::RemoveRenderer(sdl);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
}

RenderDevice* RenderDevice::Current() { return gCurrent; }

void RenderDevice::SyncScreen() {
    if (!window) {
        Screen::SetWindowSize(headlessW, headlessH);
        Screen::BeginFrame();
        if (Screen::width() != screenW || Screen::height() != screenH) CreateHeadlessSurface(Screen::width(), Screen::height());
        return;
    }
    // What was recorded so far goes to the surface it was meant for.
    if (retained) Flush();
    const int oldW = screenW, oldH = screenH;
    SDL_Texture* const oldTexture = screenTexture;
    // A simulated phone's window turns with it, keeping its height's share of the desktop.
    if (Screen::simulatedDevice()) {
        const DeviceOrientation shape = IsLandscape(Screen::currentOrientation()) ? DeviceOrientation::LandscapeLeft
                                                                                  : DeviceOrientation::Portrait;
        if (shape != windowShape) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_SetWindowSize(window, h, w);
            windowShape = shape;
        }
    }
    // The window's own pixels: SDL_GetRendererOutputSize would answer with the size of the render
    // target in use (the screen's picture, set at the end of the last frame), and the screen would then
    // flip between letterboxed and direct every other frame.
    int outW = 0, outH = 0;
    SDL_GetWindowSizeInPixels(window, &outW, &outH);
    Screen::SetWindowSize(outW, outH);
    Screen::BeginFrame();
    screenW = Screen::width();
    screenH = Screen::height();
    // Straight into the window: a screen of the window's size, or on the software renderer one that
    // the window shows at its own size between bars (a portrait screen in a landscape window).
    const SDL_Rect place = PresentRect();
    const bool fills = screenW == outW && screenH == outH;
    // A lowered resolution of the window's own shape, on GL where the window scales its own pixels (a
    // browser's canvas): the window's pixels become the screen's, and the screen is drawn straight
    // into them. SDL still takes the window for its full size, and places its drawing from the
    // bottom-left corner up: the screen's viewport is the window's bottom-left screenW × screenH.
    const bool scaled = kind == "gl" && !fills && !Screen::simulatedDevice() && WindowScalesItsPixels() && place.x <= 1 &&
                        place.y <= 1;
    const bool direct = !Screen::simulatedDevice() && (fills || scaled || (kind == "software" && place.w == screenW && place.h == screenH));
    const SDL_Point oldAt = screenAt;
    canvasScaled = scaled;
    screenAt = scaled ? SDL_Point{0, outH - screenH} : direct && !fills ? SDL_Point{place.x, place.y} : SDL_Point{0, 0};
    if (kind == "gl" && WindowScalesItsPixels() && SetWindowPixels(scaled ? screenW : outW, scaled ? screenH : outH)) {
        invalid = true;
    }
    if (direct) {
        if (screenTexture) SDL_DestroyTexture(screenTexture);
        screenTexture = nullptr;
    } else {
        int tw = 0, th = 0;
        if (screenTexture) SDL_QueryTexture(screenTexture, nullptr, nullptr, &tw, &th);
        if (!screenTexture || tw != screenW || th != screenH) {
            if (screenTexture) SDL_DestroyTexture(screenTexture);
            screenTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
            if (!screenTexture) Log::Error(std::string("cannot create the screen's picture: ") + SDL_GetError());
        }
    }
    SDL_SetRenderTarget(sdl, screenTexture);
    if (!screenTexture) {
        const SDL_Rect view{screenAt.x, screenAt.y, screenW, screenH};
        SDL_RenderSetViewport(sdl, fills ? nullptr : &view);
    }
    SDL_Surface* const windowSurface = screenTexture || kind != "software" ? nullptr : SDL_GetWindowSurface(window);
    if (screenW != oldW || screenH != oldH || screenTexture != oldTexture || screenAt.x != oldAt.x || screenAt.y != oldAt.y ||
        windowSurface != shownSurface) {
        invalid = true;
        barsToClear = true;
    }
    shownSurface = windowSurface;
}

// Says where the screen's picture lies in the window, in pixels. A 750 × 1334 screen in a 1000 ×
// 1000 window has scale min(1.333, 0.7496), which gives 562 × 1000 at x = 219, y = 0.
SDL_Rect RenderDevice::PresentRect() const {
    int outW = screenW, outH = screenH;
    if (window) SDL_GetWindowSizeInPixels(window, &outW, &outH);
    // The largest rectangle of the screen's proportions that fits the window, centred: never cropped,
    // never stretched.
    const double scale = std::min(static_cast<double>(outW) / screenW, static_cast<double>(outH) / screenH);
    // At least one pixel, so WindowToScreen does not divide by zero.
    const int w = std::max(1, static_cast<int>(std::lround(screenW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(screenH * scale)));
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// Turns a window position into screen coordinates: window units to pixels, then PresentRect
// undone, then y flipped so that it counts up from the bottom. On a display with two pixels per
// unit, x = 100 first becomes 200. Positions on the black bars land on the nearest screen edge.
Vector2 RenderDevice::WindowToScreen(float x, float y) const {
    float px = x, py = y;
    if (window) {
        int winW = 1, winH = 1, outW = 1, outH = 1;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetWindowSizeInPixels(window, &outW, &outH);
        px *= static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
        py *= static_cast<float>(outH) / static_cast<float>(std::max(1, winH));
    }
    const SDL_Rect r = PresentRect();
    const float sx = std::clamp((px - static_cast<float>(r.x)) * static_cast<float>(screenW) / static_cast<float>(r.w), 0.0f,
                                static_cast<float>(screenW));
    const float sy = std::clamp((py - static_cast<float>(r.y)) * static_cast<float>(screenH) / static_cast<float>(r.h), 0.0f,
                                static_cast<float>(screenH));
    return {sx, static_cast<float>(screenH) - sy};
}

// Like the calls below, this builds a command and either records it or runs it at once. Outside
// retained mode `pending` is passed only because Execute takes a frame; a clear reads nothing from
// it.
void RenderDevice::Clear(Color c) {
    Command cmd;
    cmd.kind = Command::Clear;
    cmd.color = ToSdl(c);
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

void RenderDevice::FillRect(float x, float y, float w, float h, Color c) {
    Command cmd;
    cmd.kind = Command::FillRect;
    cmd.color = ToSdl(c);
    cmd.area = {x, y, w, h};
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

void RenderDevice::DrawTexture(Texture2D& texture, float x, float y, float w, float h, Color tint) {
    // Comes before the command is built, because making or filling the texture runs what has been
    // recorded so far. Without a texture nothing is drawn.
    SDL_Texture* t = texture.DeviceTexture(sdl);
    if (!t) return;
    Command cmd;
    cmd.kind = Command::Copy;
    cmd.texture = t;
    cmd.color = ToSdl(tint);
    cmd.area = {x, y, w, h};
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

void RenderDevice::DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices) {
    if (vertices.empty()) return;
    if (indices) {
        UseVertices(vertices);
        DrawIndexed(texture, indices->data(), static_cast<int>(indices->size()));
        return;
    }
    if (geometryTap) geometryTap(texture, vertices, nullptr);
    if (!retained) {
        DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        return;
    }
    Command cmd;
    cmd.kind = Command::Geometry;
    cmd.texture = texture;
    cmd.firstVertex = static_cast<uint32_t>(pending.vertices.size());
    cmd.vertexCount = static_cast<uint32_t>(vertices.size());
    pending.vertices.insert(pending.vertices.end(), vertices.begin(), vertices.end());
    Record(cmd);
}

// Sets the vertices for the DrawIndexed calls that follow, so several draws can share one recorded
// copy. Only a pointer to the caller's vector is kept, so it must outlive those calls. Present
// empties `pending`, and usedBase with it loses its meaning: call this again in each frame.
void RenderDevice::UseVertices(const std::vector<SDL_Vertex>& vertices) {
    usedCount = static_cast<int>(vertices.size());
    usedVertices = &vertices;
    if (!retained) return;
    usedBase = static_cast<uint32_t>(pending.vertices.size());
    pending.vertices.insert(pending.vertices.end(), vertices.begin(), vertices.end());
}

void RenderDevice::DrawIndexed(SDL_Texture* texture, const int* indices, int count) {
    if (count <= 0 || usedCount <= 0) return;
    if (geometryTap) {
        const std::vector<int> run(indices, indices + count);
        geometryTap(texture, *usedVertices, &run);
    }
    if (!retained) {
        DrawTriangles(texture, usedVertices->data(), usedCount, indices, count);
        return;
    }
    Command cmd;
    cmd.kind = Command::Geometry;
    cmd.texture = texture;
    cmd.firstVertex = usedBase;
    cmd.vertexCount = static_cast<uint32_t>(usedCount);
    cmd.firstIndex = static_cast<uint32_t>(pending.indices.size());
    cmd.indexCount = static_cast<uint32_t>(count);
    pending.indices.insert(pending.indices.end(), indices, indices + count);
    Record(cmd);
}

// A null target means the screen, not the window: Execute puts the off-screen picture in its place
// when there is one.
void RenderDevice::SetTarget(SDL_Texture* target) {
    Command cmd;
    cmd.kind = Command::Target;
    cmd.texture = target;
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

// A null rectangle lifts the clip.
void RenderDevice::SetClip(const SDL_Rect* rect) {
    Command cmd;
    cmd.kind = Command::Clip;
    cmd.hasRect = rect != nullptr;
    if (rect) cmd.rect = *rect;
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

// Overwrites the rectangle, alpha included, where FillRect blends over what is there. Unlike Clear
// it obeys the clip.
void RenderDevice::ClearRect(const SDL_Rect& rect, Color c) {
    Command cmd;
    cmd.kind = Command::ClearRect;
    cmd.color = ToSdl(c);
    cmd.rect = rect;
    cmd.hasRect = true;
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

void RenderDevice::Execute(const Command& c, const Frame& f, uint32_t number) {
    const bool covered = Covered();
    SoftRaster::Target target;
    switch (c.kind) {
        case Command::Clear:
            // A clear ignores the clip; it covers the screen only, not the bars beside it.
            if (DirectSurface() && ScreenTarget(nullptr, target)) {
                FillScreenRows(target, c.color, number);
                break;
            }
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(sdl);
            break;
        case Command::FillRect:
            if (covered && HiddenRows(c.area.y, c.area.y + c.area.h, number)) break;
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(sdl, &c.area);
            break;
        case Command::Copy: {
            if (covered && HiddenRows(c.area.y, c.area.y + c.area.h, number)) break;
            SoftBlit::Picture picture;
            SDL_Rect surface{};
            if (OwnBlitTarget(c.texture, target, picture, surface)) {
                SDL_RenderFlush(sdl);  // what SDL still holds is drawn first
                if (SoftBlit::Copy(target, picture, nullptr, c.area, c.color, &surface)) break;
            }
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyF(sdl, c.texture, nullptr, &c.area);
            break;
        }
        case Command::Geometry:
            DrawTriangles(c.texture, f.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                          c.indexCount ? f.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount), number);
            break;
        case Command::Target: SDL_SetRenderTarget(sdl, c.texture ? c.texture : screenTexture); break;
        case Command::Clip: SDL_RenderSetClipRect(sdl, c.hasRect ? &c.rect : nullptr); break;
        case Command::ClearRect:
            if (covered && ClippedScreenTarget(target)) {
                const SDL_Rect clip = target.clip;
                if (SDL_IntersectRect(&clip, &c.rect, &target.clip)) FillScreenRows(target, c.color, number);
                break;
            }
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(sdl, &c.rect);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            break;
    }
}


SDL_Surface* RenderDevice::ScreenSurface() const {
    // The software renderer drawing into its own surface (the headless screen, or the window's
    // framebuffer in window pixels).
    if (kind != "software") return nullptr;
    if (!window) return surface;
    if (screenTexture || !KeepsItsPixels()) return nullptr;
    return SDL_GetWindowSurface(window);
}

SDL_Surface* RenderDevice::DirectSurface() const {
    // Not while drawing into a texture.
    return SDL_GetRenderTarget(sdl) != nullptr ? nullptr : ScreenSurface();
}

bool RenderDevice::ScreenTarget(const SDL_Rect* clip, SoftRaster::Target& out) const {
    SDL_Surface* s = ScreenSurface();
    if (!s || !SoftRaster::TargetFor(s, nullptr, out)) return false;
    // The screen's pixels within the surface (at screenAt in a window between bars).
    const SDL_Rect inSurface{screenAt.x, screenAt.y, std::min(screenW, s->w - screenAt.x), std::min(screenH, s->h - screenAt.y)};
    if (screenAt.x < 0 || screenAt.y < 0 || inSurface.w <= 0 || inSurface.h <= 0) return false;
    out.pixels += static_cast<ptrdiff_t>(screenAt.y) * out.pitch + screenAt.x;
    out.width = inSurface.w;
    out.height = inSurface.h;
    const SDL_Rect whole{0, 0, inSurface.w, inSurface.h};
    if (clip && !SDL_IntersectRect(clip, &whole, &out.clip)) out.clip = {0, 0, 0, 0};
    else if (!clip) out.clip = whole;
    return true;
}

bool RenderDevice::ClippedScreenTarget(SoftRaster::Target& out) const {
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(sdl);
    if (clipped) SDL_RenderGetClipRect(sdl, &clip);
    return ScreenTarget(clipped ? &clip : nullptr, out);
}

bool RenderDevice::OwnBlitTarget(SDL_Texture* texture, SoftRaster::Target& target, SoftBlit::Picture& picture,
                                 SDL_Rect& surface) const {
    if (!directBlits || !texture) return false;
    const Texture2D* owner = DeviceTextures::PictureOf(texture);
    if (!owner) return false;
    const Texture2D& t = *owner;
    // Only while the pixels in memory are the ones the device copy holds.
    if (t.texture != texture || t.owner != sdl || !t.uploaded || t.changed || t.ownerSerial != DeviceTextures::SerialOf(sdl)) return false;
    SDL_Surface* direct = DirectSurface();
    if (!direct) return false;
    // SDL draws in the screen's viewport (all of the surface, or the part between the bars), unscaled.
    SDL_Rect view{};
    SDL_RenderGetViewport(sdl, &view);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(sdl, &sx, &sy);
    if (view.x != screenAt.x || view.y != screenAt.y || view.w != screenW || view.h != screenH || sx != 1 || sy != 1) return false;
    if (!ClippedScreenTarget(target) || !SoftBlit::Supports(target)) return false;
    picture = {t.rgba.data(), t.w, t.h};
    // SDL tells a picture crossing the surface's edge from one the clip cuts by the surface's edges.
    surface = {-screenAt.x, -screenAt.y, direct->w, direct->h};
    return true;
}

void RenderDevice::DrawTriangles(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* idx, int indexCount,
                                 uint32_t number) {
    const bool covered = Covered();
    if (covered && texture) {
        // A picture wholly on rows that later fills overwrite is not drawn.
        float y0 = std::numeric_limits<float>::max(), y1 = std::numeric_limits<float>::lowest();
        const int corners = idx ? indexCount : count;
        for (int k = 0; k < corners; ++k) {
            const int i = idx ? idx[k] : k;
            if (i < 0 || i >= count) continue;
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        if (y0 <= y1 && HiddenRows(y0, y1, number + std::max<uint32_t>(1, static_cast<uint32_t>(corners / 3)) - 1)) return;
    }
    if (SoftRaster::Target target; texture) {
        SoftBlit::Picture picture;
        SDL_Rect surface{};
        if (!OwnBlitTarget(texture, target, picture, surface)) {
            SdlTriangles(sdl, texture, v, count, idx, indexCount);
            return;
        }
        SDL_RenderFlush(sdl);  // what SDL still holds is drawn first
        SoftBlit::DrawTriangles(target, picture, v, count, idx, indexCount, [&](const int* run, int n) {
            SdlTriangles(sdl, texture, v, count, run, run ? n : 0);
            SDL_RenderFlush(sdl);
        }, &surface);
        return;
    }
    SoftRaster::Target target;
    if (!directTriangles || !DirectSurface() || !ClippedScreenTarget(target)) {
        SdlTriangles(sdl, texture, v, count, idx, indexCount);
        return;
    }
    SDL_RenderFlush(sdl);  // what SDL still holds is drawn first
    SoftRaster::FillTriangles(target, v, count, idx, indexCount, true, covered ? &cover : nullptr, number);
}


bool RenderDevice::KeepsItsPixels() const {
    // The software renderer on the window's own framebuffer, drawing in window pixels (no logical
    // size or scale): what was drawn stays there, and a rectangle of it can be sent to the screen.
    // So does GL on a browser page whose canvas keeps its drawing buffer from one frame to the next.
    const bool software = kind == "software";
    if (!software && !(window && WindowEvents::CanvasKeepsPixels())) return false;
    if (!window) return true;  // a headless surface
    if (screenTexture) return false;  // an off-screen screen is scaled into the window whole
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(sdl, &lw, &lh);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(sdl, &view);
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    // The viewport is the screen's place in the window: all of it, or between bars.
    // (The window's own framebuffer is in window pixels; a canvas's in its own, the page's high-DPI.)
    return lw == 0 && lh == 0 && sx == 1 && sy == 1 && view.x == screenAt.x && view.y == screenAt.y && view.w == screenW &&
           view.h == screenH && screenAt.x + screenW <= w && screenAt.y + screenH <= h && (!software || (w == ww && h == wh));
}


void RenderDevice::ShowScreen() {
    if (!screenTexture && barsToClear) {
        // The bars beside a screen drawn straight into the window: black, once for each new place.
        SDL_RenderFlush(sdl);
        SoftRaster::Target w;
        // (Only the software renderer's window has bars of its own: GL's window is all screen.)
        SDL_Surface* s = window && kind == "software" ? SDL_GetWindowSurface(window) : nullptr;
        if (s && SoftRaster::TargetFor(s, nullptr, w)) {
            const uint32_t black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
            const SDL_Rect bars[4] = {{0, 0, s->w, screenAt.y},
                                      {0, screenAt.y + screenH, s->w, s->h - screenAt.y - screenH},
                                      {0, screenAt.y, screenAt.x, screenH},
                                      {screenAt.x + screenW, screenAt.y, s->w - screenAt.x - screenW, screenH}};
            for (const SDL_Rect& bar : bars) {
                SoftRaster::Target part = w;
                if (SDL_IntersectRect(&bar, &w.clip, &part.clip)) SoftRaster::FillClip(part, black);
            }
        }
        barsToClear = false;
    }
    if (screenTexture) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const SDL_Rect r = PresentRect();
        SDL_RenderCopy(sdl, screenTexture, nullptr, &r);
    }
    SDL_RenderPresent(sdl);
    SDL_SetRenderTarget(sdl, screenTexture);
}

// Returns the screen as RGBA rows from the top, or an empty vector when SDL cannot read it. The
// recorded draws run first, or the picture would lack them; the next Present then draws the frame
// in full.
std::vector<uint8_t> RenderDevice::ReadPixels() {
    if (retained) Flush();
    int w = width(), h = height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Remembered and put back, so reading in the middle of a frame does not redirect the draws
    // that follow.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, screenTexture);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) != 0) px.clear();
    SDL_SetRenderTarget(sdl, previous);
    return px;
}

std::vector<uint8_t> RenderDevice::ReadPixels(RenderTexture& target) {
    // Draws into this target may still be waiting in `pending`.
    if (retained) Flush();
    SDL_Texture* texture = target.DeviceTexture(sdl);
    if (!texture) return {};
    std::vector<uint8_t> px(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, texture);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), target.width() * 4) != 0) px.clear();
    SDL_SetRenderTarget(sdl, previous);
    return px;
}

bool RenderDevice::CapturePng(const std::string& path) {
    auto px = ReadPixels();
    if (px.empty()) {
        Log::Warning("cannot read the screen for " + path);
        return false;
    }
    return PngFile::Write(path, px.data(), width(), height());
}
}  // namespace Engine
