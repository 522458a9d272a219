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

// Whether the window's own pixels can be fewer than the window shows, scaled up by the platform as it
// shows them: a browser's canvas, whose drawing buffer the page stretches over its box. There a lowered
// resolution is drawn straight into the canvas instead of into an off-screen picture that is then
// scaled into it every frame. False on the desktop.
bool WindowScalesItsPixels();
// Makes the window's own pixels width × height (where WindowScalesItsPixels): true when they changed,
// and with them went the picture they held.
bool SetWindowPixels(int width, int height);

}  // namespace Engine
