#include "engine/render/RendererChoice.h"

#include <filesystem>
#include <string>

namespace Engine {

bool MayHaveGpuDevice() {
    // A DRM render or card node, or NVIDIA's own device.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// A desktop window's framebuffer is always the window's own size.
bool WindowScalesItsPixels() { return false; }
bool SetWindowPixels(int /*width*/, int /*height*/) { return false; }

}  // namespace Engine
