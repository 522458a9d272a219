// What the stage file's writer and reader share: the depth of solid ground and each theme's colours
// (the stage generator's, so a made stage looks like a shipped one; the reader tells a theme by its sky).
#pragma once
#include "editor/StageDocument.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Project::Editor::Detail {

constexpr double kDepth = 40.0;  // how far solid ground reaches below its top

struct Layer {
    const char* kind;
    double depth;
    nlohmann::json fields;
};

struct ThemeLook {
    const char *skyTop, *skyBottom, *horizon;
    std::vector<Layer> layers;
    const char *groundTop, *groundBottom, *edge;
    bool tufts;
    const char *wallTop, *wallBottom, *wallEdge;
};

const ThemeLook& Look(Theme theme);

}  // namespace Project::Editor::Detail
