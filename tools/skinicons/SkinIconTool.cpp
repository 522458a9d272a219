// SkinIconTool: draws every car template (assets/Cars/*.json) as a still picture through the game's
// renderer and writes the skin dialog's icons, SkinIcons/<TemplateName>.png (200 × 140 pixels), and
// the skin gauge's pictures, CarGaugeIcons/<TemplateName>.png (256 × 256), with a clear background.
// Each car is framed by an orthographic camera around its parts, seen from the side.
#include "car/Car.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

struct Picture {
    const char* folder;
    int width, height;  // pixels
    float margin;       // world units around the car's parts
};

// The extent of the car's parts (their transform positions, world units, x and y).
void Extent(Transform& t, Vector2& lo, Vector2& hi) {
    const Vector3 p = t.position();
    lo = glm::min(lo, Vector2(p.x, p.y));
    hi = glm::max(hi, Vector2(p.x, p.y));
    for (int i = 0; i < t.childCount(); ++i) Extent(*t.GetChild(i), lo, hi);
}

bool Draw(const std::string& name, const Picture& pic, const fs::path& out) {
    ResetAll();
    World::Get().CreateScene("Icons");
    GameObject* carObject = TemplateLoader::Instantiate("Cars/" + name + ".json");
    auto* car = carObject ? carObject->GetComponent<Project::Game::Car>() : nullptr;
    if (!car) {
        std::fprintf(stderr, "skinicon_tool: Cars/%s.json does not make a car\n", name.c_str());
        return false;
    }
    Runtime::Frame(1.0 / 60.0);  // the car wakes and gathers its parts
    car->SetSkinDialogModel();
    Vector2 lo(1e30f), hi(-1e30f);
    Extent(car->transform(), lo, hi);
    lo -= Vector2(pic.margin), hi += Vector2(pic.margin);
    const Vector2 centre = (lo + hi) * 0.5f;
    const float aspect = static_cast<float>(pic.width) / static_cast<float>(pic.height);
    const float halfHeight = std::max((hi.y - lo.y) * 0.5f, (hi.x - lo.x) * 0.5f / aspect);

    auto* camObject = GameObject::Create("IconCamera");
    camObject->transform().setPosition({centre.x, centre.y, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    cam->backgroundColor = Color(0, 0, 0, 0);
    Runtime::SetClearColor(Color(0, 0, 0, 0));
    Runtime::Frame(1.0 / 60.0);
    fs::create_directories(out.parent_path());
    return RenderDevice::Current()->CapturePng(out.string());
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(STRETCHCAR_TOOL_ASSETS);
    AssetPath::SetRoot(assets);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(assets / "Cars"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "skinicon_tool: no car templates under %s\n", (assets / "Cars").string().c_str());
        return 1;
    }
    const Picture pictures[] = {{"SkinIcons", 200, 140, 0.45f}, {"CarGaugeIcons", 256, 256, 0.45f}};
    int failures = 0;
    for (const Picture& pic : pictures) {
        auto device = RenderDevice::CreateHeadless(pic.width, pic.height);
        for (const std::string& name : names)
            if (!Draw(name, pic, assets / pic.folder / (name + ".png"))) ++failures;
        ResetAll();
    }
    std::printf("skinicon_tool: %zu cars, %d failures\n", names.size(), failures);
    return failures == 0 ? 0 : 1;
}
