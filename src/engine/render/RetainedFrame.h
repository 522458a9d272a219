// RetainedFrame: the draws of one frame as RenderDevice records them (its retained frames), with the
// vertices and indices they use, so that a frame can be compared with the one on screen and carried
// out later, whole or inside the rectangle where it changed.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

struct RetainedFrame {
    // One recorded draw.
    struct Command {
        enum Kind : uint8_t { Clear, FillRect, Copy, Geometry, Target, Clip, ClearRect } kind = Clear;
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        SDL_FRect area{};
        SDL_Rect rect{};
        bool hasRect = false;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Command& o) const;
    };
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    bool operator==(const RetainedFrame& o) const;
};

}  // namespace Engine
