/*
 * Opens TrueType faces on demand through SDL_ttf and turns strings into white row textures. A
 * loader registered during static initialisation builds a Font for an address, and the Font owns
 * one face per pixel size until it is destroyed. TextImage::Update gets its face from Font::At and
 * remembers its inputs, so calling it every frame costs little while they stay the same.
 */
#include "engine/render/Font.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"

#include <SDL_ttf.h>

#include <cstring>

namespace Engine {
namespace {
int64_t gRasterCount = 0;

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

struct RegisterFontLoader {
    RegisterFontLoader() {
        Assets::RegisterLoader<Font>([](const std::string& address) -> std::shared_ptr<Font> {
            auto path = AssetPath::Resolve(address);
            std::error_code ec;
            if (!path || !std::filesystem::is_regular_file(*path, ec)) {
                Log::Error(address + ": no such font" + (path ? " (" + path->string() + ")" : std::string()));
                return nullptr;
            }
            auto f = std::make_shared<Font>(path->string());
            // Opening one size proves that the file can be read as a font; the face stays cached
            // in the new Font.
            if (!f->At(16)) {
                Log::Error(address + ": not a TrueType font");
                return nullptr;
            }
            return f;
        });
    }
} gRegisterFontLoader;
}  // namespace

Font::~Font() {
    // Once SDL_ttf has been shut down its faces may no longer be closed, so they are left alone.
    if (!TTF_WasInit()) return;
    for (auto& [size, face] : faces)
        if (face) TTF_CloseFont(face);
}

TTF_Font* Font::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = faces.find(pixelSize); it != faces.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) Log::Error(file + ": " + TTF_GetError());
    // A failed open is stored as null too, so each size is tried, and its error logged, only once.
    faces[pixelSize] = f;
    return f;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    return Assets::Load<Font>(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
}

int64_t TextImage::rasterCount() { return gRasterCount; }

Vector2 TextImage::size() const {
    int w = 0;
    for (const auto& l : rows) w = std::max(w, l.width);
    // Height counts rows by line skip, not by picture height, so empty rows take space: 3 rows at
    // skip 20 give 60.
    return {static_cast<float>(w), static_cast<float>(lineSkip * static_cast<int>(rows.size()))};
}

bool TextImage::Update(const std::shared_ptr<Font>& font, const std::string& text, int pixelSize) {
    if (font == cachedFont && text == cachedText && pixelSize == cachedSize) return false;
    // The inputs are stored before the face is known, so a font that fails is not tried again
    // until an input changes.
    cachedFont = font;
    cachedText = text;
    cachedSize = pixelSize;
    rows.clear();
    lineSkip = 0;
    TTF_Font* face = font ? font->At(pixelSize) : nullptr;
    if (!face) return true;
    lineSkip = TTF_FontLineSkip(face);
    ++gRasterCount;
    size_t start = 0;
    // The test is <= so that an empty text gives one empty row and "a\n" gives two, the second
    // starting at text.size().
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        Line row;
        row.height = lineSkip;
        if (!line.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
            if (rgba) {
                row.width = rgba->w;
                row.texture = std::make_shared<Texture2D>(rgba->w, rgba->h, Color::Clear());
                auto& px = row.texture->mutablePixels();
                // Copied row by row because a surface's pitch, in bytes, may be larger than width
                // * 4.
                for (int y = 0; y < rgba->h; ++y)
                    std::memcpy(px.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w),
                                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                                static_cast<size_t>(rgba->w) * 4);
                row.texture->Apply();
                row.height = rgba->h;
            }
            if (rgba) SDL_FreeSurface(rgba);
            if (s) SDL_FreeSurface(s);
        }
        // A line that failed to render is still added, without a texture, so the rows below keep
        // their place.
        rows.push_back(std::move(row));
        if (end == text.size()) break;
        start = end + 1;
    }
    return true;
}

}  // namespace Engine
