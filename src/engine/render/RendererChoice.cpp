/*
 * Decides between GL and software rendering and opens the window's SDL renderer accordingly.
 * OpenRenderer first rules GL out by cheap checks, then creates an accelerated renderer and reads
 * its GL name to detect emulation on the CPU. Either a rejected or a failed attempt falls through
 * to the software renderer, and `why` collects the reason for the log.
 */
#include "engine/render/RendererChoice.h"

#include "engine/app/Log.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Engine {
namespace {
// An empty value, "0" and "false" count as not set; anything else, such as "1", counts as forced.
bool ForcedSoftwareGl() {
    const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return v && *v && std::string(v) != "0" && std::string(v) != "false";
}

// GL_RENDERER of the current GL context, when the renderer is SDL's GL one.
std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // The empty string means unknown; IsSoftwareGl finds no match in it, so such a renderer is
    // kept.
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* text = get(0x1F01);  // GL_RENDERER
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

bool RenderDevice::ParseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "gl") out = RendererChoice::Gl;
    else if (text == "software") out = RendererChoice::Software;
    else return false;
    return true;
}

// Matches substrings regardless of case, so a longer name such as "llvmpipe (LLVM, 256 bits)" is
// recognised.
bool RenderDevice::IsSoftwareGl(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

bool RenderDevice::OpenRenderer(RendererChoice choice, std::string& error) {
    std::string why;
    // The environment and device checks apply to Auto only. A forced Gl skips them and accepts
    // emulated GL, but still ends in software if no renderer can be created.
    bool software = choice == RendererChoice::Software;
    if (choice == RendererChoice::Software) why = "forced by --renderer software";
    else if (choice == RendererChoice::Auto && ForcedSoftwareGl()) software = true, why = "LIBGL_ALWAYS_SOFTWARE is set";
    else if (choice == RendererChoice::Auto && !MayHaveGpuDevice()) software = true, why = "no GPU device";
    if (!software) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info{};
        // rfind at position 0 is a prefix test, so "opengles2" passes as well as "opengl".
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string(info.name).rfind("opengl", 0) == 0) {
            const std::string gl = GlRendererString();
            if (choice == RendererChoice::Auto && IsSoftwareGl(gl)) {
                // SDL allows one renderer per window, so this one must go before the software one
                // is created.
                SDL_DestroyRenderer(sdl);
                sdl = nullptr;
                software = true;
                why = "GL is emulated on the CPU (" + gl + ")";
            } else {
                why = choice == RendererChoice::Gl ? "forced by --renderer gl" : "GPU: " + gl;
            }
        } else if (sdl) {
            why = std::string("SDL's ") + (info.name ? info.name : "?") + " renderer";
        } else {
            software = true;
            why = std::string("no GL renderer (") + SDL_GetError() + ")";
        }
    }
    if (software) {
        // The software renderer draws into the window's own framebuffer (shared memory with the X
        // server), not into a GL texture that would bring the emulated GL back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        kind = "software";
    } else {
        kind = "gl";
    }
    if (!sdl) {
        error = SDL_GetError();
        return false;
    }
    Log::Info("renderer: " + kind + " (" + why + "; --renderer auto|gl|software chooses)");
    return true;
}

}  // namespace Engine
