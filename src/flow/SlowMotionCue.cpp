/*
 * Turns the current time scale and the car's place in a slow area into a vignette target and a
 * countdown number, once per late update. LateUpdate gathers both and passes them to Show, which
 * eases the vignette and switches the number's panel. The vignette follows slowed time of any
 * cause during play, while the number also needs an active slow area, no open stroke and a car
 * rolling forward. Everything animated here runs on unscaled time, so it keeps its pace while the
 * game is slowed.
 */
#include "flow/SlowMotionCue.h"

#include "car/Car.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"

#include <algorithm>
#include <cmath>

namespace Project::Game {

float SlowMotionCue::SecondsLeft(float areaRight, float rearX, float speedX, float timeScale) {
    // Both values are divisors below, so a stopped clock or a car that barely rolls gets the "no
    // end in sight" answer instead of a huge number.
    if (timeScale <= 0 || speedX <= 0.05f) return -1;
    // Edge 10, rear 8, speed 2 and time scale 0.5 give 2 / 2 / 0.5 = 2 real seconds. A rear
    // already past the edge counts as 0.
    return std::max(0.0f, areaRight - rearX) / speedX / timeScale;
}

void SlowMotionCue::LateUpdate() {
    if (!manager) manager = Engine::World::Get().FindFirstActive<GameManager>();
    GameManager* gm = manager.get();
    const bool playing = gm && (gm->State() == GameState::InGame);
    const bool slowed = playing && Engine::Time::timeScale() < 0.999f;
    int number = 0;
    if (slowed && !gm->Stroke().IsOpen() && gm->SlowAreas() && gm->SlowAreas()->IsSlow()) {
        const Car* car = gm->CurrentCar();
        const SlowArea* area = car ? car->SlowArea() : nullptr;
        const auto* box = area ? area->gameObject()->GetComponent<Engine::BoxCollider2D>() : nullptr;
        Engine::Rigidbody2D* back = car ? car->Back() : nullptr;
        if (box && back) {
            const float right = area->transform().position().x + box->offset.x + box->size.x * 0.5f;
            const float left = SecondsLeft(right, back->position().x, back->velocity().x, Engine::Time::timeScale());
            // Rounded up, so 2.3 seconds shows "3"; the floor of 1 is for exactly 0 left, since a
            // number of 0 means hidden.
            if (left >= 0 && left <= countdownFrom) number = std::max(1, static_cast<int>(std::ceil(left)));
        }
    }
    Show(slowed ? 1.0f : 0.0f, number);
}

void SlowMotionCue::Show(float target, int number) {
    const float step = fadeDuration > 0 ? Engine::Time::unscaledDeltaTime() / fadeDuration : 1.0f;
    // The min and max stop at the target, so the strength reaches exactly 0 and the test below can
    // switch the vignette off.
    strength = target > strength ? std::min(target, strength + step) : std::max(target, strength - step);
    if (Engine::Image* v = vignette.get()) {
        v->color.a = vignetteAlpha * strength;
        if (v->gameObject()->activeSelf() != (strength > 0)) v->gameObject()->SetActive(strength > 0);
    }
    count = number;
    Engine::Text* t = countdown.get();
    Engine::GameObject* panel = countdownPanel ? countdownPanel.get() : (t ? t->gameObject() : nullptr);
    if (panel && panel->activeSelf() != (number > 0)) panel->SetActive(number > 0);
    if (t && number > 0) {
        // Each new number pops in large and settles over a quarter of a second of real time.
        if (t->text != std::to_string(number)) {
            t->text = std::to_string(number);
            popTime = 0;
        }
        popTime += Engine::Time::unscaledDeltaTime();
        // The scale falls from 1.35 towards 1: at 0.125 seconds it is 1 + 0.35 * 0.5 = 1.175, and
        // from 0.25 on it stays 1.
        const float s = 1.0f + 0.35f * std::max(0.0f, 1.0f - popTime * 4.0f);
        if (panel) panel->transform().setLocalScale({s, s, 1});
    }
}

}  // namespace Project::Game

using Project::Game::SlowMotionCue;
REGISTER_COMPONENT(SlowMotionCue, "SlowMotionCue") {
    t.Field("vignette", &SlowMotionCue::vignette);
    t.Field("countdown", &SlowMotionCue::countdown);
    t.Field("countdownPanel", &SlowMotionCue::countdownPanel);
    t.Field("vignetteAlpha", &SlowMotionCue::vignetteAlpha);
    t.Field("fadeDuration", &SlowMotionCue::fadeDuration);
    t.Field("countdownFrom", &SlowMotionCue::countdownFrom);
}
