#include "engine/render/RenderDevice.h"

#include "engine/app/Log.h"
#include "engine/app/WindowEvents.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngFile.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftRaster.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {
RenderDevice* gCurrent = nullptr;
// Renderers that still exist: a texture made by a renderer that is gone was freed with it.
// Each renderer gets a serial number, since a new one may reuse a gone one's address.
struct LiveRenderer {
    SDL_Renderer* renderer;
    uint64_t serial;
};
std::vector<LiveRenderer>& LiveRenderers() {
    static std::vector<LiveRenderer> live;
    return live;
}
uint64_t gNextSerial = 1;
bool IsLive(SDL_Renderer* r, uint64_t serial) {
    for (const auto& x : LiveRenderers())
        if (x.renderer == r && x.serial == serial) return true;
    return false;
}
uint64_t SerialOf(SDL_Renderer* r) {
    for (const auto& x : LiveRenderers())
        if (x.renderer == r) return x.serial;
    return 0;
}

// The Texture2D each of its device textures belongs to, for drawing them from its pixels in memory.
// Never freed: pictures kept in static caches still leave it as the process ends.
std::unordered_map<SDL_Texture*, Texture2D*>& PictureOwners() {
    static auto* owners = new std::unordered_map<SDL_Texture*, Texture2D*>();
    return *owners;
}
void ForgetPicture(SDL_Texture* texture, const Texture2D* picture) {
    auto& owners = PictureOwners();
    if (auto it = owners.find(texture); it != owners.end() && it->second == picture) owners.erase(it);
}

uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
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

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Walks a PNG's chunks before stb_image sees them. False when a chunk claims more bytes than the file
// has left (stb_image would first grow its buffer to the claimed size, up to gigabytes, before finding
// the bytes missing). Empty image-data chunks are taken out into `mended` (they add nothing to the
// image data, which is all its data chunks joined; stb_image copies an empty first one through a null
// pointer); `mended` stays empty when there are none. Not a PNG: true, and stb_image reads it as it is.
bool CheckPngChunks(std::span<const uint8_t> bytes, std::vector<uint8_t>& mended) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    mended.clear();
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
    size_t at = 8;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12) return false;
        const uint8_t* chunk = bytes.data() + at;
        const size_t length = (size_t(chunk[0]) << 24) | (size_t(chunk[1]) << 16) | (size_t(chunk[2]) << 8) | chunk[3];
        if (length > bytes.size() - at - 12) return false;
        const size_t next = at + 12 + length;
        if (length == 0 && std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            if (mended.empty()) mended.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (!mended.empty()) {
            mended.insert(mended.end(), chunk, chunk + (next - at));
        }
        at = next;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;  // what follows the end is not read
    }
    return true;
}
}  // namespace

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, Color fill)
    : w(width > 0 ? width : 1), h(height > 0 ? height : 1), rgba(static_cast<size_t>(w) * static_cast<size_t>(h), Pack(fill)) {}

Texture2D::~Texture2D() {
    if (texture) ForgetPicture(texture, this);
    if (texture && IsLive(owner, ownerSerial)) {
        RenderDevice::TexturesChanging();
        SDL_DestroyTexture(texture);
    }
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    changed = true;
    rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Pack(c);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    uint32_t p = rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    return {(p & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, ((p >> 16) & 0xff) / 255.0f, ((p >> 24) & 0xff) / 255.0f};
}

SDL_Texture* Texture2D::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && (owner != renderer || !IsLive(owner, ownerSerial))) {
        ForgetPicture(texture, this);
        if (IsLive(owner, ownerSerial)) {
            RenderDevice::TexturesChanging();
            SDL_DestroyTexture(texture);
        }
        texture = nullptr;
    }
    if (!texture) {
        RenderDevice::TexturesChanging();
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = renderer;
        ownerSerial = SerialOf(renderer);
        uploaded = false;
        PictureOwners()[texture] = this;
    }
    if (!uploaded) {
        RenderDevice::TexturesChanging();
        SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
        uploaded = true;
        changed = false;
    }
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes);
}

std::shared_ptr<Texture2D> Texture2D::DecodeImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    static constexpr uint8_t kJpegStart[3] = {0xff, 0xd8, 0xff};
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), kJpegStart, 3) == 0) {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        if (!JpegDecoder::Decode(bytes, kMaxPicturePixels, w, h, pixels)) return nullptr;
        auto t = std::make_shared<Texture2D>(w, h);
        t->rgba = std::move(pixels);
        return t;
    }
    std::vector<uint8_t> mended;
    if (!CheckPngChunks(bytes, mended)) return nullptr;
    if (!mended.empty()) bytes = mended;
    int w = 0, h = 0, n = 0;
    const int size = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n) || size_t(w) * size_t(h) > kMaxPicturePixels) return nullptr;
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture2D>(w, h);
    std::memcpy(t->rgba.data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

// ---------------------------------------------------------------- RenderTexture

RenderTexture::~RenderTexture() {
    if (texture && IsLive(owner, ownerSerial)) {
        RenderDevice::TexturesChanging();
        SDL_DestroyTexture(texture);
    }
}

SDL_Texture* RenderTexture::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && (owner != renderer || !IsLive(owner, ownerSerial))) {
        if (IsLive(owner, ownerSerial)) {
            RenderDevice::TexturesChanging();
            SDL_DestroyTexture(texture);
        }
        texture = nullptr;
    }
    if (!texture) {
        RenderDevice::TexturesChanging();
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = renderer;
        ownerSerial = SerialOf(renderer);
    }
    return texture;
}

// ---------------------------------------------------------------- choosing the window's renderer

namespace {
// A GPU the GL drivers could use: a DRM render or card node, or NVIDIA's own device.
bool HasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

bool ForcedSoftwareGl() {
    const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return v && *v && std::string(v) != "0" && std::string(v) != "false";
}

// GL_RENDERER of the current GL context, when the renderer is SDL's GL one.
std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* text = get(0x1F01);  // GL_RENDERER
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Window events after which the picture on screen must be drawn again.
int InvalidateOnWindowEvent(void* data, SDL_Event* e) {
    auto* device = static_cast<RenderDevice*>(data);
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
    return 0;
}
}  // namespace

bool RenderDevice::ParseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "gl") out = RendererChoice::Gl;
    else if (text == "software") out = RendererChoice::Software;
    else return false;
    return true;
}

bool RenderDevice::IsSoftwareGl(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

bool RenderDevice::OpenRenderer(RendererChoice choice, std::string& error) {
    std::string why;
    bool software = choice == RendererChoice::Software;
    if (choice == RendererChoice::Software) why = "forced by --renderer software";
    else if (choice == RendererChoice::Auto && ForcedSoftwareGl()) software = true, why = "LIBGL_ALWAYS_SOFTWARE is set";
#ifndef __EMSCRIPTEN__
    // (In a browser GL is WebGL, which the browser runs on the GPU whenever it can.)
    else if (choice == RendererChoice::Auto && !HasGpuDevice()) software = true, why = "no GPU device";
#endif
    if (!software) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info{};
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string(info.name).rfind("opengl", 0) == 0) {
            const std::string gl = GlRendererString();
            if (choice == RendererChoice::Auto && IsSoftwareGl(gl)) {
                SDL_DestroyRenderer(sdl);
                sdl = nullptr;
                software = true;
                why = "GL is emulated on the CPU (" + gl + ")";
            } else {
                why = choice == RendererChoice::Gl ? "forced by --renderer gl" : "GPU: " + gl;
            }
        } else if (sdl) {
            why = std::string("SDL's ") + (info.name ? info.name : "?") + " renderer";
        } else {
            software = true;
            why = std::string("no GL renderer (") + SDL_GetError() + ")";
        }
    }
    if (software) {
        // The software renderer draws into the window's own framebuffer (shared memory with the X
        // server), not into a GL texture that would bring the emulated GL back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        kind = "software";
    } else {
        kind = "gl";
    }
    if (!sdl) {
        error = SDL_GetError();
        return false;
    }
    Log::Info("renderer: " + kind + " (" + why + "; --renderer auto|gl|software chooses)");
    return true;
}

// ---------------------------------------------------------------- RenderDevice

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
    LiveRenderers().push_back({d->sdl, gNextSerial++});
    d->retained = true;
    SDL_AddEventWatch(&InvalidateOnWindowEvent, d.get());
    gCurrent = d.get();
    d->SyncScreen();
    return d;
}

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
    if (!d->CreateHeadlessSurface(Screen::width(), Screen::height())) return nullptr;
    gCurrent = d.get();
    return d;
}

bool RenderDevice::CreateHeadlessSurface(int width, int height) {
    if (sdl) {
        auto& live = LiveRenderers();
        live.erase(std::remove_if(live.begin(), live.end(), [&](const LiveRenderer& x) { return x.renderer == sdl; }), live.end());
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
    LiveRenderers().push_back({sdl, gNextSerial++});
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
    auto& live = LiveRenderers();
    live.erase(std::remove_if(live.begin(), live.end(), [&](const LiveRenderer& x) { return x.renderer == sdl; }), live.end());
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
    const bool direct = !Screen::simulatedDevice() && (fills || (kind == "software" && place.w == screenW && place.h == screenH));
    const SDL_Point oldAt = screenAt;
    screenAt = direct && !fills ? SDL_Point{place.x, place.y} : SDL_Point{0, 0};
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

SDL_Rect RenderDevice::PresentRect() const {
    int outW = screenW, outH = screenH;
    if (window) SDL_GetWindowSizeInPixels(window, &outW, &outH);
    // The largest rectangle of the screen's proportions that fits the window, centred: never cropped,
    // never stretched.
    const double scale = std::min(static_cast<double>(outW) / screenW, static_cast<double>(outH) / screenH);
    const int w = std::max(1, static_cast<int>(std::lround(screenW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(screenH * scale)));
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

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

void RenderDevice::SetTarget(SDL_Texture* target) {
    Command cmd;
    cmd.kind = Command::Target;
    cmd.texture = target;
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

void RenderDevice::SetClip(const SDL_Rect* rect) {
    Command cmd;
    cmd.kind = Command::Clip;
    cmd.hasRect = rect != nullptr;
    if (rect) cmd.rect = *rect;
    if (retained) Record(cmd);
    else Execute(cmd, pending);
}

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

bool RenderDevice::Command::operator==(const Command& o) const {
    auto same = [](const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return kind == o.kind && texture == o.texture && same(color, o.color) && area.x == o.area.x && area.y == o.area.y &&
           area.w == o.area.w && area.h == o.area.h && hasRect == o.hasRect && (!hasRect || SDL_RectEquals(&rect, &o.rect)) &&
           firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex && indexCount == o.indexCount;
}

bool RenderDevice::Frame::operator==(const Frame& o) const {
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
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
    const auto& owners = PictureOwners();
    const auto it = owners.find(texture);
    if (it == owners.end()) return false;
    const Texture2D& t = *it->second;
    // Only while the pixels in memory are the ones the device copy holds.
    if (t.texture != texture || t.owner != sdl || !t.uploaded || t.changed || t.ownerSerial != SerialOf(sdl)) return false;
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

uint32_t RenderDevice::NumbersOf(const Command& c) {
    if (c.kind != Command::Geometry) return 1;
    return std::max<uint32_t>(1, (c.indexCount ? c.indexCount : c.vertexCount) / 3);
}

void RenderDevice::CoverRows(size_t from) {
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
    cover.Reset(whole.width, whole.height);
    for (size_t i = commands.size(); i-- > from;) {
        const Command& c = commands[i];
        const CoverState& at = coverStates[i];
        if (c.kind != Command::Geometry || c.texture || !at.onScreen) continue;
        SoftRaster::Target target;
        if (!ScreenTarget(at.clipped ? &at.clip : nullptr, target)) continue;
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
    CoverRows(0);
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
                if (onScreen && hidden) continue;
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
    RenderDevice* d = gCurrent;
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

void RenderDevice::ShowScreen() {
    if (!screenTexture && barsToClear) {
        // The bars beside a screen drawn straight into the window: black, once for each new place.
        SDL_RenderFlush(sdl);
        SoftRaster::Target w;
        SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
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

std::vector<uint8_t> RenderDevice::ReadPixels() {
    if (retained) Flush();
    int w = width(), h = height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, screenTexture);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) != 0) px.clear();
    SDL_SetRenderTarget(sdl, previous);
    return px;
}

std::vector<uint8_t> RenderDevice::ReadPixels(RenderTexture& target) {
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

// ---------------------------------------------------------------- Overlay

void Overlay::DrawTexture(float x, float y, float w, float h, Texture2D& texture, Color tint) {
    if (RenderDevice* d = RenderDevice::Current(); d && d->drawing()) d->DrawTexture(texture, x, y, w, h, tint);
}

void Overlay::FillRect(float x, float y, float w, float h, Color c) {
    if (RenderDevice* d = RenderDevice::Current(); d && d->drawing()) d->FillRect(x, y, w, h, c);
}


}  // namespace Engine
