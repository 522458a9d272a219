/*
 * Looks up physics layer indices by name on first use and keeps them in file-level variables,
 * where -1 means not yet known.
 */
#include "common/CommonDefine.h"

#include "engine/core/Layers.h"

namespace Project::Game {
namespace {
int layerDefault = -1, layerCar = -1, layerGimmicks = -1, layerBuffArea = -1, layerItem = -1, layerRenderTexture = -1;
}

int CommonDefine::GetLayerIndex(const std::string& layerName, int& layerIndex) {
    // A lookup that itself yields -1 is not remembered, so the name is asked for again on the next
    // call.
    if (layerIndex == -1) layerIndex = Engine::Layers::NameToLayer(layerName);
    return layerIndex;
}

int CommonDefine::LayerIndexDefault() { return GetLayerIndex("Default", layerDefault); }
int CommonDefine::LayerIndexCar() { return GetLayerIndex("Car", layerCar); }
int CommonDefine::LayerIndexGimmicks() { return GetLayerIndex("Gimmicks", layerGimmicks); }
int CommonDefine::LayerIndexBuffArea() { return GetLayerIndex("BuffArea", layerBuffArea); }
int CommonDefine::LayerIndexItem() { return GetLayerIndex("Item", layerItem); }
int CommonDefine::LayerIndexRenderTexture() { return GetLayerIndex("RenderTexture", layerRenderTexture); }

void CommonDefine::ResetCache() {
    // Back at -1, each index is looked up afresh by its next getter call.
    layerDefault = layerCar = layerGimmicks = layerBuffArea = layerItem = layerRenderTexture = -1;
}

}  // namespace Project::Game
