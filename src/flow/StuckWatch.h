// StuckWatch: notices a car in play that has come to rest for good. Two rules call it stuck: its front
// body has moved less than `stillDistance` world units over the last `stillSeconds` seconds of game
// time (a car creeping or rocking in place), or, sooner, it has stayed within `plainDistance` of where
// it is now for the last `plainSeconds` (a car plainly standing still, nothing turning it). The game
// manager feeds it once per in-play frame and tells it to forget whenever the car may rightly stand
// still (a stroke is drawn, the car stretches, or it waits in a slow area for the next stroke), so only
// a car that nothing will move again is reported. Frozen game time (a pause, the tutorial) adds nothing.
#pragma once
#include "engine/core/Math.h"

#include <deque>
#include <utility>

namespace Project::Game {

class StuckWatch {
public:
    float stillDistance = 0.2f;   // world units
    float stillSeconds = 3.0f;    // seconds of game time
    float plainDistance = 0.05f;  // world units
    float plainSeconds = 1.2f;    // seconds of game time (0: no such rule)

    // Starts the watch again from the next sample.
    void Forget();
    // One frame: the front body's position and the frame's game time (seconds). True once the car is
    // stuck; it stays true until Forget().
    bool Update(Engine::Vector2 front, float deltaTime);
    // Seconds of game time the watch has seen since it last forgot.
    float Watched() const { return now; }

private:
    std::deque<std::pair<float, Engine::Vector2>> samples;  // (game time since the last Forget, front)
    float now = 0;
    bool stuck = false;
};

}  // namespace Project::Game
