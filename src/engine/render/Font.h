// Font: a TrueType face (SDL2_ttf) opened at the pixel sizes asked for. Loaded from an address
// ("fonts/DejaVuSans.ttf"). TextImage turns a string into a white picture, one row per line,
// that renderers tint with vertex colours; it keeps the picture until the string, the font or
// the size changes, so a text that does not change is rasterised once.
#pragma once
#include "engine/render/RenderDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Font {
public:
    explicit Font(std::string path) : file(std::move(path)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    // The face at a size in pixels (clamped to 1…512); null when the file cannot be opened.
    TTF_Font* At(int pixelSize);
    // The default face of the engine: DejaVu Sans (bold: DejaVu Sans Bold).
    static std::shared_ptr<Font> Default(bool bold = false);

private:
    std::string file;
    std::map<int, TTF_Font*> faces;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A string rasterised at one pixel size.
class TextImage {
public:
    // Rasterises again only when something changed; returns true when it did.
    bool Update(const std::shared_ptr<Font>& font, const std::string& text, int pixelSize);
    // Lines of the text with their pictures (size in pixels); empty lines have no picture.
    struct Line {
        std::shared_ptr<Texture2D> texture;
        int width = 0, height = 0;
    };
    const std::vector<Line>& lines() const { return rows; }
    int lineHeight() const { return lineSkip; }
    // Size of the block in pixels.
    Vector2 size() const;
    // How many times any text was rasterised (tests show that unchanged texts are not).
    static int64_t rasterCount();

private:
    std::shared_ptr<Font> cachedFont;
    std::string cachedText;
    int cachedSize = 0;
    int lineSkip = 0;
    std::vector<Line> rows;
};

}  // namespace Engine

#include "engine/core/Registry.h"

ENGINE_ENUM_NAMES(Engine::TextAnchor, {"UpperLeft", Engine::TextAnchor::UpperLeft},
                  {"UpperCenter", Engine::TextAnchor::UpperCenter}, {"UpperRight", Engine::TextAnchor::UpperRight},
                  {"MiddleLeft", Engine::TextAnchor::MiddleLeft}, {"MiddleCenter", Engine::TextAnchor::MiddleCenter},
                  {"MiddleRight", Engine::TextAnchor::MiddleRight}, {"LowerLeft", Engine::TextAnchor::LowerLeft},
                  {"LowerCenter", Engine::TextAnchor::LowerCenter}, {"LowerRight", Engine::TextAnchor::LowerRight});
