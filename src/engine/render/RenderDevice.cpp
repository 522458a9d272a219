#include "engine/render/RenderDevice.h"

#include "engine/app/Log.h"
#include "engine/render/PngFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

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

uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, Color fill)
    : w(width > 0 ? width : 1), h(height > 0 ? height : 1), rgba(static_cast<size_t>(w) * static_cast<size_t>(h), Pack(fill)) {}

Texture2D::~Texture2D() {
    if (texture && IsLive(owner, ownerSerial)) SDL_DestroyTexture(texture);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Pack(c);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    uint32_t p = rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    return {(p & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, ((p >> 16) & 0xff) / 255.0f, ((p >> 24) & 0xff) / 255.0f};
}

SDL_Texture* Texture2D::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && (owner != renderer || !IsLive(owner, ownerSerial))) {
        if (IsLive(owner, ownerSerial)) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = renderer;
        ownerSerial = SerialOf(renderer);
        uploaded = false;
    }
    if (!uploaded) {
        SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
        uploaded = true;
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
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture2D>(w, h);
    std::memcpy(t->rgba.data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

// ---------------------------------------------------------------- RenderTexture

RenderTexture::~RenderTexture() {
    if (texture && IsLive(owner, ownerSerial)) SDL_DestroyTexture(texture);
}

SDL_Texture* RenderTexture::DeviceTexture(SDL_Renderer* renderer) {
    if (texture && (owner != renderer || !IsLive(owner, ownerSerial))) {
        if (IsLive(owner, ownerSerial)) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = renderer;
        ownerSerial = SerialOf(renderer);
    }
    return texture;
}

// ---------------------------------------------------------------- RenderDevice

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(int width, int height, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing when there is no display; treat those as none.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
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
    d->sdl = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->sdl) d->sdl = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
    if (!d->sdl) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->sdl, SDL_BLENDMODE_BLEND);
    LiveRenderers().push_back({d->sdl, gNextSerial++});
    gCurrent = d.get();
    d->SyncScreen();
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    auto d = std::unique_ptr<RenderDevice>(new RenderDevice());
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
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl, &outW, &outH);
    Screen::SetWindowSize(outW, outH);
    Screen::BeginFrame();
    screenW = Screen::width();
    screenH = Screen::height();
    const bool direct = !Screen::simulatedDevice() && screenW == outW && screenH == outH;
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
}

SDL_Rect RenderDevice::PresentRect() const {
    int outW = screenW, outH = screenH;
    if (window) SDL_GetRendererOutputSize(sdl, &outW, &outH);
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
        SDL_GetRendererOutputSize(sdl, &outW, &outH);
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
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(sdl, s.r, s.g, s.b, s.a);
    SDL_RenderClear(sdl);
}

void RenderDevice::FillRect(float x, float y, float w, float h, Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(sdl, s.r, s.g, s.b, s.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(sdl, &r);
}

void RenderDevice::DrawTexture(Texture2D& texture, float x, float y, float w, float h, Color tint) {
    SDL_Texture* t = texture.DeviceTexture(sdl);
    if (!t) return;
    SDL_Color s = ToSdl(tint);
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderCopyF(sdl, t, nullptr, &r);
}

void RenderDevice::DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices) {
    if (vertices.empty()) return;
    if (geometryTap) geometryTap(texture, vertices, indices);
    SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()), indices ? indices->data() : nullptr,
                       indices ? static_cast<int>(indices->size()) : 0);
}

void RenderDevice::SetTarget(SDL_Texture* target) { SDL_SetRenderTarget(sdl, target ? target : screenTexture); }

void RenderDevice::SetClip(const SDL_Rect* rect) { SDL_RenderSetClipRect(sdl, rect); }

void RenderDevice::ClearRect(const SDL_Rect& rect, Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, s.r, s.g, s.b, s.a);
    SDL_RenderFillRect(sdl, &rect);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

void RenderDevice::Present() {
    if (!window) return;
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
    int w = width(), h = height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, screenTexture);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) != 0) px.clear();
    SDL_SetRenderTarget(sdl, previous);
    return px;
}

std::vector<uint8_t> RenderDevice::ReadPixels(RenderTexture& target) {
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
    if (RenderDevice* d = RenderDevice::Current()) d->DrawTexture(texture, x, y, w, h, tint);
}

void Overlay::FillRect(float x, float y, float w, float h, Color c) {
    if (RenderDevice* d = RenderDevice::Current()) d->FillRect(x, y, w, h, c);
}


}  // namespace Engine
