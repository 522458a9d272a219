// Layers: the project's table of named layers (content: assets/settings/Layers.json) used by physics
// collision filtering, camera culling and ray casts. Up to 32 layers, looked up by name.
#pragma once
#include <string>
#include <vector>

namespace Engine {

class Layers {
public:
    static constexpr int kMaxLayers = 32;
    // Index of a named layer, or −1 when the table has no such layer.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int index);
    // Bit mask of the named layers (unknown names are ignored).
    static unsigned GetMask(std::initializer_list<std::string> names);
    // How many name look-ups were made (lets callers show that they cache their indices).
    static int lookupCount();
    // Reloads the table from "settings/Layers.json" (done on first use).
    static void Load();
    static const std::vector<std::string>& Names();
};

}  // namespace Engine
