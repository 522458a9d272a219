// Content file text → live objects, as stage files, templates and scenes are loaded: parsing, nesting,
// fields of every registered component type, references, and the game's templates an entry instances.
// A scene that loads is made live (Awake, OnEnable, Start) and run for a few frames, so the shapes,
// bodies and joints it holds go through the physics too: no accepted shape or joint may stop it.
#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    Engine::AssetPath::SetRoot(STRETCHCAR_FUZZ_ASSETS);
    Engine::Layers::Load();
    Engine::Physics2D::LoadSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A scene file ({"objects": [...]}) or, like a stage file, one template object.
    Engine::World& world = Engine::World::Get();
    const bool live = text.find("\"objects\"") != std::string::npos
                          ? world.LoadSceneFromText("Fuzz", text, "scenes/Fuzz.json", Engine::LoadSceneMode::Additive) != nullptr
                          : Engine::TemplateLoader::InstantiateText(text, "Stages/Fuzz.json") != nullptr;
    if (live)
        for (int frame = 0; frame < 4; ++frame) Engine::Runtime::Frame(1.0 / 30.0);  // two physics steps each
    Engine::ResetAll();
    return 0;
}
