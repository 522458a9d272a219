// CounterText: a number on screen that never jumps. A clamped model (Counter) holds the true amount
// at once; the shown number (AnimeValue) walks towards it over a tween in game time. Subclasses
// change how a number is written (SetText). The HUD's coins, the skin costs and the skin gauge's
// percentage are CounterTexts.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/gui/Text.h"
#include "engine/tween/Tweens.h"
#include "ui/Counter.h"

#include <cstdint>

namespace MyLib {

class CounterText : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::Text> _countText;

    Engine::Text* CountText() const { return _countText.get(); }
    MyLib::Counter& Counter() { return counter; }
    const MyLib::Counter& Counter() const { return counter; }
    // The true amount.
    int32_t Value() const { return counter.Value(); }
    // The number the player sees now (or the last one set, unclamped).
    int32_t AnimeValue() const { return animeValue; }
    void SetAnimeValue(int32_t v) { animeValue = v; }

    void Init(int32_t value, int32_t min, int32_t max);
    void SetValue(int32_t value);
    void AddValue(int32_t value);
    // The model changes at once (clamped); the shown number counts from where it stands to the new
    // amount over `duration` seconds of game time, linearly; onComplete runs when it arrives.
    void AddValueWithAnime(int32_t value, float duration, Action onComplete = nullptr);
    bool IsCounting() const { return Engine::Tweens::IsActive(_countAnimation); }

    virtual void SetText(int32_t value);
    void SetTextColor(const Engine::Color& color);

    // The shown number at progress p of a count from `from` to `to`: nearest integer, halves to even.
    static int32_t CountStep(int32_t from, int32_t to, float progress);

private:
    MyLib::Counter counter;
    int32_t animeValue = 0;
    Engine::TweenHandle _countAnimation;
};

}  // namespace MyLib
