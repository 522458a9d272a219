#include "ui/CounterText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

#include <cmath>
#include <string>

namespace MyLib {

void CounterText::Init(int32_t value, int32_t min, int32_t max) {
    counter.Init(value, min, max);
    SetValue(value);
}

void CounterText::SetValue(int32_t value) {
    counter.SetValue(value);
    animeValue = value;
    SetText(counter.Value());
}

void CounterText::AddValue(int32_t value) {
    // Summed in 64 bits: the sum lands on the counter's bound rather than wrapping.
    SetValue(Counter::Clamp(int64_t{value} + counter.Value(), counter.Min(), counter.Max()));
}

int32_t CounterText::CountStep(int32_t from, int32_t to, float progress) {
    // In double, so that amounts up to the coin limit count exactly and the last step is `to`.
    const double v = from + (static_cast<double>(to) - from) * static_cast<double>(progress);
    return static_cast<int32_t>(std::nearbyint(v));  // the default rounding: halves go to the even neighbour
}

void CounterText::AddValueWithAnime(int32_t value, float duration, Action onComplete) {
    counter.AddValue(value);
    Engine::Tweens::Kill(_countAnimation);  // without its completion
    const int32_t from = animeValue;
    const int32_t to = counter.Value();
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;
    settings.onComplete = [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    };
    _countAnimation = Engine::Tweens::To(
        gameObject(), 0.0f, 1.0f, duration,
        [this, from, to](float p) {
            animeValue = CountStep(from, to, p);
            SetText(animeValue);
        },
        std::move(settings));
}

void CounterText::SetText(int32_t value) {
    if (auto* t = CountText()) t->text = std::to_string(value);
}

void CounterText::SetTextColor(const Engine::Color& color) {
    if (auto* t = CountText()) t->color = color;
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::CounterText, "CounterText") {
    t.Field("_countText", &MyLib::CounterText::_countText);
}
