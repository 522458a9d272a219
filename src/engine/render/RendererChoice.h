// RendererChoice: which renderer a window uses, chosen for the machine or forced (--renderer), and
// what the machine offers for that choice. RenderDevice makes the choice when it opens a window
// (RendererChoice.cpp); what the desktop and the browser offer differs (RendererChoiceDesktop.cpp,
// RendererChoiceWeb.cpp).
#pragma once

namespace Engine {

enum class RendererChoice { Auto, Gl, Software };

// Whether GL may run on a GPU here: on the desktop, a DRM render or card node or NVIDIA's own device
// exists; in a browser always (GL is WebGL, which the browser runs on the GPU whenever it can).
bool MayHaveGpuDevice();

}  // namespace Engine
