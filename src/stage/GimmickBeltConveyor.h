// GimmickBeltConveyor: a belt conveyor. Belt pieces appear at `start`, travel to `end` at `moveSpeed`
// and vanish there; the conveyor starts fully covered and adds a piece every intervalSize ÷ moveSpeed
// seconds of game time, so it slows and stops with the time scale. Runs by itself from creation.
// Where the pieces are is a function of the time since the last piece set off: a conveyor that was
// inactive (far away, asleep) lays its pieces again, on waking, where they would have been by then.
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Project::Game {

class Belt;

class GimmickBeltConveyor : public Engine::Component {
public:
    // --- configured ---
    float moveSpeed = 1;     // world units per second of game time; positive
    float intervalSize = 1;  // world units between two pieces; positive
    Engine::AssetReference beltTemplate;  // one piece, carrying a Belt
    Engine::Ref<Engine::GameObject> start;  // where pieces appear
    Engine::Ref<Engine::GameObject> end;    // where pieces vanish

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pieces alive now (tests, the look).
    int PieceCount() const;

private:
    // A piece at `at` (world units) sent to `target` over `duration` seconds; destroyed on arrival.
    void Launch(const Engine::Vector3& at, const Engine::Vector3& target, float duration);

    // The repeating ticker that sends a new piece from `start`, `sinceTick` seconds into its period.
    void StartTicker(float sinceTick);

    float length = 0;  // world units from start to end, taken at creation
    MyLib::TimerHandle ticker;
    double madeAt = 0;       // game time when the conveyor was made (and laid its first pieces)
    double lastLaunch = 0;   // game time when a piece last set off from `start` (or the conveyor was made)
    double stoppedAt = -1;   // game time when the conveyor last went inactive; -1 while running
};

}  // namespace Project::Game
