/*
 * Paints a plain page with a title, the error line and a hint on how to quit, and can hold it
 * until the user leaves or the caller's check ends it. Building an ErrorPage picks sizes from the
 * device, wraps each text and prepares its rows. Its Draw then only clears and places those rows,
 * so Show builds one page and repeats Draw, while ErrorScreen::Draw builds a new page for its
 * single frame.
 */
#include "engine/render/ErrorScreen.h"

#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>

namespace Engine {
namespace {

// Width in pixels of `text` set in `face`.
int TextWidth(TTF_Font* face, const std::string& text) {
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide, so WrapToWidth treats it as fitting.
    return TTF_SizeUTF8(face, text.c_str(), &w, &h) == 0 ? w : 0;
}

// `text` broken into lines no wider than `width` pixels: at spaces where it can, inside a word (at
// a character boundary) when one word alone is wider than the screen, such as a long file path.
std::string WrapToWidth(TTF_Font* face, const std::string& text, int width) {
    std::string wrapped, line;
    auto fits = [&](const std::string& s) { return TextWidth(face, s) <= width; };
    auto endLine = [&] {
        if (!wrapped.empty()) wrapped += '\n';
        wrapped += line;
        line.clear();
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        const std::string joined = line.empty() ? word : line + ' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) endLine();
        for (size_t i = 0; i < word.size();) {
            // Takes the UTF-8 continuation bytes (10xxxxxx) along with their lead byte: é is C3 A9
            // and stays one piece of two bytes.
            size_t next = i + 1;
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
            const std::string piece = word.substr(i, next - i);
            // An empty line takes its first character even if that is too wide, so each step makes
            // progress and no blank line is written.
            if (!line.empty() && !fits(line + piece)) endLine();
            line += piece;
            i = next;
        }
    }
    if (!line.empty()) endLine();
    return wrapped;
}

// The screen's three text blocks, rasterised once and drawn through the device like any picture,
// so a window that shows it for long redraws nothing while it stands still.
class ErrorPage {
public:
    ErrorPage(RenderDevice& device, const std::string& line) {
        // A device 1280 wide gives a margin of 80, 1120 pixels for text and a title of 48 (1280 /
        // 14 = 91, clamped); the other blocks get sizes 24 and 19.
        margin = std::max(12, device.width() / 16);
        const int width = device.width() - 2 * margin;
        titleSize = std::clamp(device.width() / 14, 14, 48);
        top = device.height() / 5;
        Set(blocks[0], Font::Default(true), titleSize, "The game cannot start", width, Color::Hex(0xffecec));
        Set(blocks[1], Font::Default(false), std::max(11, titleSize / 2), line, width, Color::Hex(0xffffff));
        Set(blocks[2], Font::Default(false), std::max(10, titleSize * 2 / 5), "Close the window or press Escape to quit.", width,
            Color::Hex(0xe6c8c8));
    }

    void Draw(RenderDevice& device) const {
        device.SetTarget(nullptr);
        device.SetClip(nullptr);
        device.Clear(Color::Hex(0x3a1c22));
        int y = top;
        for (const Block& block : blocks) {
            int height = 0;
            for (const TextImage::Line& row : block.text.lines()) {
                if (row.texture)
                    device.DrawTexture(*row.texture, static_cast<float>(margin), static_cast<float>(y + height),
                                       static_cast<float>(row.width), static_cast<float>(row.height), block.colour);
                height += row.height;
            }
            y += height + titleSize;
        }
    }

private:
    struct Block {
        TextImage text;
        Color colour;
    };

    static void Set(Block& block, const std::shared_ptr<Font>& font, int pixelSize, const std::string& text, int width, Color colour) {
        block.colour = colour;
        // Without a font or face the block gets no text and Draw still paints the background and
        // the other blocks.
        TTF_Font* face = font ? font->At(pixelSize) : nullptr;
        if (face && !text.empty()) block.text.Update(font, WrapToWidth(face, text, std::max(width, 1)), pixelSize);
    }

    std::array<Block, 3> blocks;
    int margin = 0, titleSize = 0, top = 0;
};

}  // namespace

void ErrorScreen::Draw(RenderDevice& device, const std::string& line) {
    ErrorPage(device, line).Draw(device);
}

void ErrorScreen::Show(RenderDevice& device, const std::string& line, const std::function<bool()>& stop) {
    const ErrorPage page(device, line);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return;
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_RETURN ||
                                          e.key.keysym.sym == SDLK_AC_BACK))
                return;
        }
        // Checked after the events; an empty stop is allowed, and then only the events end the
        // loop.
        if (stop && stop()) return;
        page.Draw(device);
        device.Present();
        // Limits the loop to about 20 rounds a second, so a key press may wait some 50 ms for its
        // answer.
        SDL_Delay(50);
    }
}

}  // namespace Engine
