// StageGimmick: base of the stage pieces that act on the car by themselves (bounce pads, moving
// platforms, crumbling bridges, wind) rather than through the car's own contact code. The stage's
// StageManager gathers them when it is initialised and calls Respawn on each after a failure, so a
// piece the car changed (a bridge whose planks fell) is put back as it was for the next try.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Project::Game {

class StageGimmick : public Engine::Component {
public:
    // The car was reset for a respawn: put back whatever the last life changed. Nothing by default.
    virtual void Respawn() {}

    // The car's root object when `go` is one of its parts (an object on the layer "Car"), else null.
    static Engine::GameObject* CarRootOf(Engine::GameObject* go);
};

}  // namespace Project::Game
