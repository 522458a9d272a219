// GimmickCrumbleBridge: a bridge of planks that give way under the car. A plank the car touches
// cracks (its art shakes) and `crumbleDelay` seconds of game time later breaks away: its collider lets
// go of the car and it falls, turning, for `fallTime` seconds, then vanishes. A bridge is crossed by
// driving on without stopping, or by a stroke that barely touches it. A failure puts every plank back.
//
// The planks are the bridge's children listed in `planks`, each a kinematic Rigidbody2D with its
// collider (and, for the look, a PlankArt); the bridge gives each one a CrumblePlank that reports the
// car's touches to it. A bridge that was inactive (far away, asleep) while planks cracked or fell moves
// them on, on waking, as far as the game time that went by takes them.
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/StageGimmick.h"

#include <vector>

namespace Engine {
class Rigidbody2D;
}

namespace Project::Game {

class GimmickCrumbleBridge : public StageGimmick {
public:
    enum class PlankState { Solid, Cracking, Falling, Gone };

    // --- configured ---
    float crumbleDelay = 0.45f;  // seconds of game time from the first touch to the fall; above 0, at most 10
    float fallTime = 1.5f;       // seconds of game time a broken plank is seen falling; above 0, at most 10
    std::vector<Engine::Ref<Engine::Rigidbody2D>> planks;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Respawn() override;

    // A part of the car touched plank `index` (from its CrumblePlank).
    void Touch(size_t index);
    PlankState StateOf(size_t index) const;

private:
    struct Plank {
        Engine::Vector2 position{0, 0};
        float rotation = 0;
        PlankState state = PlankState::Solid;
        MyLib::TimerHandle timer;
        double due = 0;  // game time when a cracking plank falls, or a falling one is gone
    };
    void Fall(size_t index, bool late = false);
    // The timer that moves plank `index` on at its `due` time.
    void StartTimer(size_t index);
    void SetArtCracking(size_t index, bool on);

    std::vector<Plank> states;
    double lastCrack = -1.0e9;
    bool stopped = false;  // inactive (asleep) since the last OnDisable: the planks' timers ended
};

// The part of a plank that hears the car: on each plank, added by its bridge.
class CrumblePlank : public Engine::Component {
public:
    Engine::Ref<GimmickCrumbleBridge> bridge;
    size_t index = 0;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
};

}  // namespace Project::Game
