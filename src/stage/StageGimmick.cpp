#include "stage/StageGimmick.h"

#include "common/CommonDefine.h"

namespace Project::Game {

Engine::GameObject* StageGimmick::CarRootOf(Engine::GameObject* go) {
    if (!go || go->layer != CommonDefine::LayerIndexCar()) return nullptr;
    // Up through the car's parts, which are all on the car's layer, to the topmost of them.
    while (Engine::Transform* up = go->transform().parent()) {
        Engine::GameObject* parent = up->gameObject();
        if (!parent || parent->layer != CommonDefine::LayerIndexCar()) break;
        go = parent;
    }
    return go;
}

}  // namespace Project::Game
