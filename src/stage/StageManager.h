// StageManager: the stage's one interface to the game flow, on the root of every stage template. It
// names the car's starting point, the goal, the height at or below which the car has fallen, and the
// ordered respawn points; it gathers the stage's slow areas and its gimmicks so that a respawn can
// reopen the areas and put back what the car changed. The
// stage does nothing on its own: the game manager calls Initialize once, UpdateRespawnPoint every
// in-play frame, Goal at the goal and Respawn after a failure.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Project::Game {

class SlowArea;
class StageGimmick;
class EventPoint;

class StageManager : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::GameObject> startPivot;  // the car's starting point
    float failHeight = -20;                      // world y at or below which the car has fallen
    Engine::Ref<Engine::Animator> goalAnimation;  // the goal's animation state machine; its object is the goal

    // World position of `startPivot`.
    Engine::Vector3 CarStartPosition() const;
    float FailHeight() const { return failHeight; }
    // World position of the goal's scene object (only its x decides the goal).
    Engine::Vector3 GoalPosition() const;
    // The current respawn point; the starting point until Initialize has run.
    Engine::Vector3 RespawnPosition() const;

    // Gathers the event points: prepares each, orders the respawn points (the start first) and the
    // slow areas by x. Logs an error, naming the object, for a point marked as a slow area that is not
    // one, and for a stage without a starting point or goal.
    void Initialize();
    // Advances the respawn point by at most one, once the car's front has reached the next point's x.
    template <class TCar>
    void UpdateRespawnPoint(const TCar* car) {
        UpdateRespawnPointAt(car->FrontPosition());
    }
    void UpdateRespawnPointAt(const Engine::Vector3& frontPosition);
    // Plays the goal's "Goal" animation.
    void Goal();
    // Reopens every slow area, in order of x, and puts back every gimmick (the car itself was reset
    // before).
    void Respawn();

    // Read access for the game's tools and tests.
    const std::vector<Engine::Vector3>& RespawnPositions() const { return _respawnPositions; }
    int RespawnIndex() const { return _respawnIndex; }
    const std::vector<Engine::Ref<SlowArea>>& SlowAreas() const { return _slowAreas; }

private:
    // Gives each piece of the course a SleepRegion (what the car and the view are far from sleeps).
    void LetFarPartsSleep();
    // World units around a moving platform's path that its deck may cover.
    static constexpr float kPlatformReach = 4.0f;

    std::vector<Engine::Vector3> _respawnPositions;
    int32_t _respawnIndex = 0;
    std::vector<Engine::Ref<SlowArea>> _slowAreas;
    std::vector<Engine::Ref<StageGimmick>> _gimmicks;
};

}  // namespace Project::Game
