// AppIconTool: draws the game's desktop icon with the game's own renderer and art: the first car
// (Cars/Car01.json) standing on a patch of the meadow's ground under its sky, on a rounded tile. It
// writes the hicolor theme's PNG sizes, each drawn four times larger and filtered down for smooth edges,
// and the scalable SVG, taken from the triangles the renderer draws:
//   appicon_tool ASSETS_DIR OUT_DIR APP_ID   ->   OUT_DIR/hicolor/<N>x<N>/apps/APP_ID.png
//                                                 OUT_DIR/hicolor/scalable/apps/APP_ID.svg
// With --web, the web page's icons instead: the rounded tile at 192 and 512 pixels ("any"), and the
// full-bleed square that phones cut to their own shape ("maskable": the car inside the middle circle
// of 80 %, the sky and ground to every edge) at 192 and 512, and 180 for iOS's home screen:
//   appicon_tool --web ASSETS_DIR OUT_DIR   ->   OUT_DIR/icon-{192,512}.png, icon-maskable-{192,512}.png,
//                                                 apple-touch-icon.png
#include "SvgTriangles.h"
#include "art/ArtRenderer.h"
#include "art/GroundArt.h"
#include "car/Car.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

constexpr const char* kCar = "Cars/Car01.json";
constexpr int kPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSupersample = 4;
constexpr int kSvgPixels = 1024;  // the size the SVG's triangles are taken at (round parts get their segments)
constexpr float kSvgSize = 128;   // the SVG's view box

// The tile, world units around its centre: the car (about 1.35 units long) fills three quarters of it.
struct TileShape {
    float half = 0.9f;
    float corner = 0.28f;
    float viewHalf = 0.96f;  // half the picture, world units: a little margin round the tile
};
constexpr TileShape kRoundedTile{};
// The maskable square: the tile reaches past the picture's edges, and the car (its farthest point about
// 0.8 units from the centre) keeps inside the circle of 80 % of the picture that every mask leaves.
constexpr TileShape kFullBleed{1.4f, 0.1f, 1.25f};  // (its corners lie outside the picture)
TileShape gTile = kRoundedTile;
constexpr float kGroundTop = -0.36f;   // the ground's surface, from the tile's centre
// The meadow's looks (tools/stagegen/make_stages.py, stages 1-4).
constexpr Color kSkyTop = Color::Hex(0x3a86ff), kSkyBottom = Color::Hex(0xbde0fe);
constexpr Color kGroundTopColor = Color::Hex(0x9c6b43), kGroundBottomColor = Color::Hex(0x3b2416);
constexpr Color kGrass = Color::Hex(0x7cb518);

// The tile's outline, counter-clockwise; with `cut`, only its part below (or above) y = cut.
std::vector<Vector2> TileOutline(std::optional<float> cut = std::nullopt, bool below = true) {
    std::vector<Vector2> pts;
    const int steps = 12;
    const float in = gTile.half - gTile.corner;
    const Vector2 centres[] = {{-in, -in}, {in, -in}, {in, in}, {-in, in}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= steps; ++i) {
            const float a = (180.0f + 90.0f * static_cast<float>(c * steps + i) / steps) * std::numbers::pi_v<float> / 180.0f;
            pts.push_back(centres[c] + gTile.corner * Vector2(std::cos(a), std::sin(a)));
        }
    if (!cut) return pts;
    // Keeps the side of the line y = cut that is wanted (the outline is convex).
    std::vector<Vector2> kept;
    auto inside = [&](Vector2 p) { return below ? p.y <= *cut : p.y >= *cut; };
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        if (inside(a)) kept.push_back(a);
        if (inside(a) != inside(b)) kept.push_back(a + (b - a) * ((*cut - a.y) / (b.y - a.y)));
    }
    return kept;
}

// The sky of the tile: the meadow's gradient, light at the horizon.
class IconSky : public Project::Art::ArtRenderer {
protected:
    void Build(Project::Art::VectorShape& shape) override {
        // Down to a little under the ground's surface only, where the ramp from the horizon still holds
        // (one gradient in the SVG).
        shape.PolygonGradient(TileOutline(kGroundTop - 0.1f, false), kGroundTop, kSkyBottom, gTile.half, kSkyTop);
    }
};

struct Bounds {
    Vector2 lo{1e30f}, hi{-1e30f};
};

// Builds the icon's scene; `carBounds` (world units, null while measuring) puts the car's wheels on the
// ground in the middle of the tile; `carCentre` becomes the camera's position. Returns false when the car template does not make a car.
bool BuildScene(const Bounds* carBounds, Vector2& carCentre) {
    ResetAll();
    World::Get().CreateScene("Icon");
    GameObject* carObject = TemplateLoader::Instantiate(kCar);
    auto* car = carObject ? carObject->GetComponent<Project::Game::Car>() : nullptr;
    if (!car) {
        std::fprintf(stderr, "appicon_tool: %s does not make a car\n", kCar);
        return false;
    }
    Runtime::Frame(1.0 / 60.0);  // the car wakes and gathers its parts
    car->SetSkinDialogModel();

    // Without bounds yet, a wide view round the car's origin finds them.
    Vector2 tileCentre = carObject->transform().position();
    float viewHalf = 2.5f;
    if (carBounds) {
        tileCentre = {(carBounds->lo.x + carBounds->hi.x) * 0.5f, carBounds->lo.y - kGroundTop};
        viewHalf = gTile.viewHalf;
        auto* sky = GameObject::Create("Sky");
        sky->transform().setPosition({tileCentre.x, tileCentre.y, 0});
        auto* skyArt = sky->AddComponent<IconSky>();
        skyArt->sortingOrder = -100;
        auto* ground = GameObject::Create("Ground");
        ground->transform().setPosition({tileCentre.x, tileCentre.y, 0});
        auto* groundArt = ground->AddComponent<Project::Art::GroundArt>();
        groundArt->points = TileOutline(kGroundTop);
        groundArt->topColor = kGroundTopColor;
        groundArt->bottomColor = kGroundBottomColor;
        groundArt->edgeColor = kGrass;
        groundArt->edgeWidth = 0.16f;
        groundArt->sortingOrder = -50;
    }
    carCentre = tileCentre;
    auto* camObject = GameObject::Create("IconCamera");
    camObject->transform().setPosition({tileCentre.x, tileCentre.y, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = viewHalf;
    cam->backgroundColor = Color(0, 0, 0, 0);
    Runtime::SetClearColor(Color(0, 0, 0, 0));
    return true;
}

// Where the car's drawn triangles reach, world units: one frame of the car alone, taken from the device.
bool MeasureCar(Bounds& bounds) {
    constexpr int pixels = 1024;
    auto device = RenderDevice::CreateHeadless(pixels, pixels);
    Vector2 centre;
    if (!device || !BuildScene(nullptr, centre)) return false;
    Bounds px;
    device->SetGeometryTap([&](SDL_Texture*, const std::vector<SDL_Vertex>& vertices, const std::vector<int>*) {
        for (const SDL_Vertex& v : vertices) {
            px.lo = glm::min(px.lo, Vector2(v.position.x, v.position.y));
            px.hi = glm::max(px.hi, Vector2(v.position.x, v.position.y));
        }
    });
    Runtime::Frame(1.0 / 60.0);
    device->SetGeometryTap({});
    if (px.lo.x > px.hi.x) {
        std::fprintf(stderr, "appicon_tool: the car drew nothing\n");
        return false;
    }
    // Pixels (origin top-left) to world units round the camera (a view 2.5 units either side).
    const float perPixel = 2.0f * 2.5f / pixels;
    auto world = [&](Vector2 p) { return Vector2(centre.x + (p.x - pixels * 0.5f) * perPixel, centre.y - (p.y - pixels * 0.5f) * perPixel); };
    const Vector2 a = world(px.lo), b = world(px.hi);
    bounds.lo = glm::min(a, b);
    bounds.hi = glm::max(a, b);
    ResetAll();
    return true;
}

// Averages `factor` × `factor` blocks of straight-alpha RGBA pixels, weighting colours by their alpha.
std::vector<uint8_t> Downsample(const std::vector<uint8_t>& big, int size, int factor) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    const int bigSize = size * factor;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const uint8_t* p = &big[(static_cast<size_t>(y * factor + sy) * bigSize + (x * factor + sx)) * 4];
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = sum[3] > 0 ? static_cast<uint8_t>(std::lround(sum[c] / sum[3])) : 0;
            o[3] = static_cast<uint8_t>(std::lround(sum[3] / (factor * factor) * 255.0));
        }
    return out;
}

bool WritePng(const Bounds& car, int size, const fs::path& out) {
    const int pixels = size * kSupersample;
    auto device = RenderDevice::CreateHeadless(pixels, pixels);
    Vector2 centre;
    if (!device || !BuildScene(&car, centre)) return false;
    Runtime::Frame(1.0 / 60.0);
    const std::vector<uint8_t> big = device->ReadPixels();
    ResetAll();
    if (big.size() != static_cast<size_t>(pixels) * pixels * 4) return false;
    const std::vector<uint8_t> small = Downsample(big, size, kSupersample);
    fs::create_directories(out.parent_path());
    return PngFile::Write(out, small.data(), size, size);
}

bool WriteSvg(const Bounds& car, const fs::path& out) {
    auto device = RenderDevice::CreateHeadless(kSvgPixels, kSvgPixels);
    Vector2 centre;
    if (!device || !BuildScene(&car, centre)) return false;
    AppIcon::SvgTriangles svg;
    bool textured = false;
    device->SetGeometryTap([&](SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices) {
        if (!svg.Add(texture, vertices, indices)) textured = true;
    });
    Runtime::Frame(1.0 / 60.0);
    device->SetGeometryTap({});
    ResetAll();
    if (textured) {
        std::fprintf(stderr, "appicon_tool: the icon drew a textured part, which the SVG cannot hold\n");
        return false;
    }
    fs::create_directories(out.parent_path());
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << svg.Write(static_cast<float>(kSvgPixels), kSvgSize);
    file.close();
    if (!file) {
        std::fprintf(stderr, "appicon_tool: cannot write %s\n", out.string().c_str());
        return false;
    }
    std::printf("appicon_tool: %s: %zu triangles in %zu paths\n", out.string().c_str(), svg.TriangleCount(), svg.PathCount());
    return true;
}

// The web page's icons (see the top of the file).
int WriteWebIcons(const fs::path& out) {
    Bounds car;
    if (!MeasureCar(car)) return 1;
    int failures = 0;
    gTile = kRoundedTile;
    for (int size : {192, 512})
        if (!WritePng(car, size, out / ("icon-" + std::to_string(size) + ".png"))) ++failures;
    gTile = kFullBleed;
    for (int size : {192, 512})
        if (!WritePng(car, size, out / ("icon-maskable-" + std::to_string(size) + ".png"))) ++failures;
    if (!WritePng(car, 180, out / "apple-touch-icon.png")) ++failures;
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--web") {
        AssetPath::SetRoot(argv[2]);
        return WriteWebIcons(argv[3]);
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: appicon_tool ASSETS_DIR OUT_DIR APP_ID\n       appicon_tool --web ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    AssetPath::SetRoot(argv[1]);
    const fs::path out = fs::path(argv[2]) / "hicolor";
    const std::string id = argv[3];
    Bounds car;
    if (!MeasureCar(car)) return 1;
    int failures = 0;
    for (int size : kPngSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        if (!WritePng(car, size, out / dir / "apps" / (id + ".png"))) ++failures;
    }
    if (!WriteSvg(car, out / "scalable" / "apps" / (id + ".svg"))) ++failures;
    return failures == 0 ? 0 : 1;
}
