#include "engine/render/RendererChoice.h"

namespace Engine {

// In a browser GL is WebGL, which the browser runs on the GPU whenever it can.
bool MayHaveGpuDevice() { return true; }

}  // namespace Engine
