// SlowMotionCue: shows the player that time is slowed and how long the slow motion of a slow area has
// left. While play runs slower than normal a tinted vignette fades in over the screen; in the last
// seconds before a slow area lets time run again by itself (the car rolls out of it), a countdown
// ("3", "2", "1") pulses in the middle of the screen. A HUD component; it reads the game manager and
// the car, and changes nothing in play.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"

namespace Project::Game {

class GameManager;

class SlowMotionCue : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::Image> vignette;  // full-screen picture, its alpha follows the slow motion
    Engine::Ref<Engine::Text> countdown;  // the countdown number
    Engine::Ref<Engine::GameObject> countdownPanel;  // shown with the number (empty: the text's object)
    float vignetteAlpha = 0.85f;          // alpha while fully slowed
    float fadeDuration = 0.25f;           // seconds of real time for the vignette to come or go
    float countdownFrom = 3.0f;           // seconds of real time before the end at which the count shows

    // Seconds of real time until the car's rearmost body leaves a slow area whose far edge is at
    // `areaRight`, moving at `speedX` (world units per second of game time) with time at `timeScale`;
    // negative when it will not leave by rolling (standing, going back, or time stopped).
    static float SecondsLeft(float areaRight, float rearX, float speedX, float timeScale);

    // What the cue shows now (tests): the vignette's strength 0..1 and the countdown number (0: none).
    float Strength() const { return strength; }
    int Count() const { return count; }

    void LateUpdate() override;

private:
    void Show(float target, int number);

    Engine::Ref<GameManager> manager;
    float strength = 0;
    int count = 0;
    float popTime = 0;  // seconds of real time since the number shown last changed
};

}  // namespace Project::Game
