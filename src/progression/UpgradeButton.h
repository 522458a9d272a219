// UpgradeButton: one upgrade (engine power or coin income) on the upgrade panel. It shows the current
// level ("Lv 3") and the price of the next one, white when the player can pay it and grey (and not
// pressable) when not; at the last level it shows the last-level sign instead of level and price.
#pragma once
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "progression/UpgradeBaseMasterData.h"
#include "ui/AnimationButton.h"

#include <cstdint>
#include <optional>

namespace Project::Game {

class UpgradeButton : public MyLib::AnimationButton {
public:
    static constexpr Engine::Color kAffordableColor{1, 1, 1, 1};
    static constexpr Engine::Color kUnaffordableColor{0.5f, 0.5f, 0.5f, 1};

    // --- configured ---
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::GameObject> _maxLevelDisplay;
    Engine::Ref<Engine::Text> _costText;
    Engine::Ref<Engine::GameObject> _costDisplay;
    // The band behind the price: blue when the player can pay, dark slate when not (a pair that differs
    // in lightness as well as hue, so it reads the same to colour-blind players); empty: left as it is.
    Engine::Ref<Engine::Image> _costBand;
    Engine::Color _affordableBandColor = Engine::Color::Hex(0x0072b2);
    Engine::Color _unaffordableBandColor = Engine::Color::Hex(0x3c4150);

    // `nextData`: the row of level + 1, or none at the last level.
    void UpdateButton(int32_t level, const UpgradeBaseMasterData* nextData);

    int32_t Level() const { return level; }
    void SetLevel(int32_t v) { level = v; }
    bool HasNextLevel() const { return _nextData.has_value(); }
    // The price of the next level; 0 at the last level.
    int32_t Cost() const { return _nextData ? _nextData->Cost() : 0; }

protected:
    void PlayAnimePointerExit() override;
    void PlayAnimePointerDown() override;
    void PlayAnimePointerUp() override;

private:
    void PlayLayerOne(const char* state);

    std::optional<UpgradeBaseMasterData> _nextData;
    int32_t level = 0;
};

}  // namespace Project::Game
