// window_floor: the least a windowed SDL2 program can cost: a 450x800 window cleared and presented
// 60 times a second, on the GL renderer or on the software renderer drawing straight into the
// window's framebuffer. The windowed benchmark measures it beside the game in the same run, so the
// game's figures read as ratios to it.
// Usage: window_floor gl|software FRAMES
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "gl") != 0 && std::strcmp(argv[1], "software") != 0)) {
        std::fprintf(stderr, "usage: window_floor gl|software FRAMES\n");
        return 2;
    }
    const bool software = std::strcmp(argv[1], "software") == 0;
    const long frames = std::atol(argv[2]);
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) frame = frames;
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
        if (elapsed < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - elapsed) * 1000.0));
        last = SDL_GetPerformanceCounter();
        SDL_SetRenderDrawColor(renderer, 0x9f, 0xd8, 0xef, 0xff);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frame == 0)
            std::printf("first frame shown %.3f s after start\n",
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
