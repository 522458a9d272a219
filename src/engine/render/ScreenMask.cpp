// What a simulated phone's glass hides, drawn over each finished frame: its rounded corners and its
// notch in black, and the home indicator as a light bar over the bottom edge. The shapes are laid out
// on the phone held upright (native pixels, origin top-left) and turned with the screen.
#include "engine/app/DeviceProfile.h"
#include "engine/render/RenderDevice.h"

#include <cmath>
#include <vector>

namespace Engine {
namespace {

constexpr int kArcSteps = 12;  // segments of a quarter circle

class MaskBuilder {
public:
    MaskBuilder(const DeviceProfile& phone, DeviceOrientation shown, int screenW, int screenH)
        : W(static_cast<float>(phone.width)), H(static_cast<float>(phone.height)), shown(shown) {
        const bool landscape = IsLandscape(shown);
        sx = static_cast<float>(screenW) / (landscape ? H : W);
        sy = static_cast<float>(screenH) / (landscape ? W : H);
    }

    // A filled quarter-disc outside-corner piece: the region of the square at `corner` (upright
    // pixels) outside the circle of radius r centred at `centre`.
    void CornerOutside(Vector2 corner, Vector2 centre, float radius, float startDegrees, Color c) {
        for (int i = 0; i < kArcSteps; ++i) {
            Triangle(corner, Arc(centre, radius, startDegrees + 90.0f * i / kArcSteps),
                     Arc(centre, radius, startDegrees + 90.0f * (i + 1) / kArcSteps), c);
        }
    }
    // A quarter disc at `centre`.
    void QuarterDisc(Vector2 centre, float radius, float startDegrees, Color c) {
        for (int i = 0; i < kArcSteps; ++i) {
            Triangle(centre, Arc(centre, radius, startDegrees + 90.0f * i / kArcSteps),
                     Arc(centre, radius, startDegrees + 90.0f * (i + 1) / kArcSteps), c);
        }
    }
    void Quad(float x0, float y0, float x1, float y1, Color c) {
        Triangle({x0, y0}, {x1, y0}, {x1, y1}, c);
        Triangle({x0, y0}, {x1, y1}, {x0, y1}, c);
    }

    std::vector<SDL_Vertex> vertices;

private:
    static Vector2 Arc(Vector2 centre, float radius, float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    // Upright native pixels to screen pixels (origin top-left) for the orientation shown.
    SDL_FPoint ToScreen(Vector2 p) const {
        switch (shown) {
            case DeviceOrientation::LandscapeLeft: return {p.y * sx, (W - p.x) * sy};
            case DeviceOrientation::LandscapeRight: return {(H - p.y) * sx, p.x * sy};
            case DeviceOrientation::PortraitUpsideDown: return {(W - p.x) * sx, (H - p.y) * sy};
            default: return {p.x * sx, p.y * sy};
        }
    }
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        const SDL_Color sc{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
        for (Vector2 p : {a, b, c}) vertices.push_back({ToScreen(p), sc, {0, 0}});
    }

    float W, H;  // upright native size
    DeviceOrientation shown;
    float sx = 1, sy = 1;
};

}  // namespace

void RenderDevice::DrawScreenMask() {
    const DeviceProfile* phone = Screen::simulatedDevice();
    if (!phone) return;
    SetTarget(nullptr);
    const DeviceOrientation shown = Screen::currentOrientation();
    MaskBuilder mask(*phone, shown, screenW, screenH);
    const Color black = Color::Black();
    const float W = static_cast<float>(phone->width), H = static_cast<float>(phone->height);
    // Rounded corners (y grows downwards here, so angles run clockwise on screen).
    if (const float r = static_cast<float>(phone->cornerRadius); r > 0) {
        mask.CornerOutside({0, 0}, {r, r}, r, 180.0f, black);
        mask.CornerOutside({W, 0}, {W - r, r}, r, 270.0f, black);
        mask.CornerOutside({W, H}, {W - r, H - r}, r, 0.0f, black);
        mask.CornerOutside({0, H}, {r, H - r}, r, 90.0f, black);
    }
    // The notch: a bar hanging from the top edge, its lower corners rounded, its upper ones flared
    // into the edge.
    if (phone->notchWidth > 0 && phone->notchHeight > 0) {
        const float w = static_cast<float>(phone->notchWidth), h = static_cast<float>(phone->notchHeight);
        const float x0 = (W - w) / 2, x1 = (W + w) / 2;
        const float r = std::min(h / 2, w / 4);
        mask.Quad(x0, 0, x1, h - r, black);
        mask.Quad(x0 + r, h - r, x1 - r, h, black);
        mask.QuarterDisc({x0 + r, h - r}, r, 90.0f, black);
        mask.QuarterDisc({x1 - r, h - r}, r, 0.0f, black);
        const float flare = r / 2;
        mask.CornerOutside({x0, 0}, {x0 - flare, flare}, flare, 270.0f, black);
        mask.CornerOutside({x1, 0}, {x1 + flare, flare}, flare, 180.0f, black);
    }
    if (!mask.vertices.empty()) DrawGeometry(nullptr, mask.vertices);
    // The home indicator belongs to the system, which draws it along the bottom of the screen as shown.
    if (phone->homeIndicator) {
        const float d = phone->density;
        const float barW = std::min(static_cast<float>(screenW) * 0.36f, 134.0f * d * static_cast<float>(screenW) / static_cast<float>(Screen::nativeWidth()));
        const float scale = static_cast<float>(screenH) / static_cast<float>(Screen::nativeHeight());
        const float barH = 5.0f * d * scale, gap = 8.0f * d * scale;
        FillRect((static_cast<float>(screenW) - barW) / 2, static_cast<float>(screenH) - gap - barH, barW, barH,
                 {0.08f, 0.08f, 0.1f, 0.85f});
    }
}

}  // namespace Engine
