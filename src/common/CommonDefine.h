// CommonDefine: the physics layer indices and tag names the game agrees on, and the coin display limit.
// Each layer index is asked of the layer table once per run and kept.
#pragma once
#include <string>

namespace Project::Game {

class CommonDefine {
public:
    static int LayerIndexDefault();
    static int LayerIndexCar();
    static int LayerIndexGimmicks();
    static int LayerIndexBuffArea();
    static int LayerIndexItem();
    static int LayerIndexRenderTexture();

    static constexpr const char* TagNamePowerArea = "PowerArea";
    static constexpr const char* TagNameSlowArea = "SlowArea";
    // Upper bound of the coin counter (and, in this build, of the coin total itself).
    static constexpr int MaxCoin = 999999999;

    // Fills `layerIndex` from the layer table when it is still −1; returns it.
    static int GetLayerIndex(const std::string& layerName, int& layerIndex);
    // Forgets the cached indices (tests that swap the layer table).
    static void ResetCache();
};

}  // namespace Project::Game
