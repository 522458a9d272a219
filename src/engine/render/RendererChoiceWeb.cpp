#include "engine/render/RendererChoice.h"

#include <emscripten/html5.h>

namespace Engine {

// In a browser GL is WebGL, which the browser runs on the GPU whenever it can.
bool MayHaveGpuDevice() { return true; }

// The canvas's drawing buffer is stretched over the canvas's box by the page's style, whatever its own
// size: fewer pixels are simply shown larger.
bool WindowScalesItsPixels() { return true; }

bool SetWindowPixels(int width, int height) {
    int w = 0, h = 0;
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    if (w == width && h == height) return false;
    return emscripten_set_canvas_element_size("#canvas", width, height) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace Engine
