/*
 * Covers the screen with a tinted texture whose opacity follows the running fade. FadeIn and
 * FadeOut only install a step function and restart the timer; OnGUI then feeds it unscaled time
 * and draws the result. Once the interval is up, the step stops the fade, logs its end, fires the
 * configured event and then runs the caller's callback.
 */
#include "flow/FadeManager.h"

#include "common/BehaviourTimers.h"
#include "engine/app/EventLog.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/time/Time.h"

namespace Project::Common {

using Engine::Mathf::Clamp01;

void FadeManager::Awake() {
    if (CheckInstance()) return;
    if (isAwakeFade) fadeAlpha = 1;
    if (isAutoFadeIn) {
        isFading = true;
        fadeAlpha = 1;
        // Until this runs, the default empty fadeFunc leaves the alpha at 1, so the screen stays
        // covered; FadeIn discards the time counted meanwhile.
        MyLib::BehaviourTimers::CallWaitForFrame(this, 2, [this] { FadeIn(0.5f); });
    }
    texture = std::make_unique<Engine::Texture2D>(2, 2, Engine::Color::White());
}

void FadeManager::OnGUI() {
    // Runs on every overlay pass; each pass advances the fade by the real length of the frame.
    if (isFading) {
        timer += Engine::Time::unscaledDeltaTime();
        fadeFunc(timer);
        fadeColor.a = fadeAlpha;
    }
    if (fadeAlpha > 0 && texture)
        Engine::Overlay::DrawTexture(0, 0, static_cast<float>(Engine::Screen::width()),
                                     static_cast<float>(Engine::Screen::height()), *texture, fadeColor);
}

void FadeManager::FadeIn(float interval, MyLib::Action callback) {
    isFading = true;
    timer = 0;
    fadeFunc = [this, interval, callback](float t) {
        // After 0.2 s of a 0.5 s fade the alpha is 0.6. A zero interval ends on the next OnGUI
        // pass, without dividing.
        fadeAlpha = 1 - Clamp01(interval > 0 ? t / interval : 1.0f);
        if (t >= interval) {
            isFading = false;
            Engine::EventLog::Emit("fade_in_end");
            onFadeInEnd.Invoke();
            callback();
        }
    };
}

// Keeps the current tint; its alpha is irrelevant because OnGUI overwrites it before drawing.
void FadeManager::FadeOut(float interval, MyLib::Action callback) { FadeOut(interval, std::move(callback), fadeColor); }

void FadeManager::FadeOut(float interval, MyLib::Action callback, Engine::Color color) {
    fadeColor = color;
    isFading = true;
    timer = 0;
    fadeFunc = [this, interval, callback](float t) {
        fadeAlpha = Clamp01(interval > 0 ? t / interval : 1.0f);
        if (t >= interval) {
            isFading = false;
            Engine::EventLog::Emit("fade_out_end");
            onFadeOutEnd.Invoke();
            callback();
        }
    };
}

void FadeManager::FadeOutToTransition(float interval, const std::string& sceneName) {
    // The load waits for full cover; the name is copied because the caller's string may be gone by
    // then.
    FadeOut(interval, [sceneName] { Engine::World::Get().LoadScene(sceneName); });
}

}  // namespace Project::Common

using Project::Common::FadeManager;
REGISTER_COMPONENT(FadeManager, "FadeManager") {
    t.Field("isAwakeFade", &FadeManager::isAwakeFade);
    t.Field("isAutoFadeIn", &FadeManager::isAutoFadeIn);
    t.Field("fadeColor", &FadeManager::fadeColor);
    t.Field("onFadeInEnd", &FadeManager::onFadeInEnd);
    t.Field("onFadeOutEnd", &FadeManager::onFadeOutEnd);
    t.Method("Show", &FadeManager::Show);
    t.Method("Hide", &FadeManager::Hide);
}
