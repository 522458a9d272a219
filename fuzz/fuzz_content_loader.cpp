// Content file text → objects, as stage files, templates and scenes are loaded: parsing, nesting,
// fields of every registered component type, references, and the game's templates an entry instances.
// The objects are built but not made live.
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetQuiet(true);
    Engine::AssetPath::SetRoot(STRETCHCAR_FUZZ_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto built = Engine::TemplateLoader::BuildScene(text, "Stages/Fuzz.json");
    built.reset();
    Engine::World::Reset();
    return 0;
}
