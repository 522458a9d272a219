// Picture file bytes → RGBA pixels, as the game loads its sprites and icons.
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto texture = Engine::Texture2D::DecodeImage({data, size});
    if (!texture) return 0;
    if (texture->width() < 1 || texture->height() < 1 ||
        texture->pixels().size() != static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()))
        std::abort();
    return 0;
}
