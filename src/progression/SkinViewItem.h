// SkinViewItem: one skin in the skin dialog's grid: its icon (dimmed while not owned), the price of a
// skin to buy (grey while the player cannot afford it; a tap then says how many coins are missing), the frame on the skin in use
// (which cannot be tapped, yet shows in full colour: it is in use, not unavailable), the new-skin mark
// and, on a locked skin without a price, how it is won. A tap plays the tap sound and hands the skin to
// the grid; a swipe that starts on the item scrolls instead.
#pragma once
#include "progression/SkinMasterData.h"
#include "ui/ScrollViewAnimationButton.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {
class Image;
class Text;
class RectTransform;
class Sprite;
}  // namespace Engine
namespace MyLib {
class CounterText;
}

namespace Project::Game {

class SkinViewItem : public MyLib::ScrollViewAnimationButton {
public:
    using ClickAction = std::function<void(const SkinMasterData&)>;
    static const Engine::Color EnableIconColor;
    static const Engine::Color DisableIconColor;
    static const Engine::Color EnableBgColor;

    // --- configured ---
    Engine::Ref<Engine::Image> _buttonBg;
    Engine::Ref<MyLib::CounterText> _costCounter;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::GameObject> _selectFrame;
    Engine::Ref<Engine::GameObject> _newIcon;
    // Shown on a locked skin without a price: how it is won ("Clear stages to win"); empty: none.
    Engine::Ref<Engine::GameObject> _hint;
    Engine::Ref<Engine::Text> _hintText;  // the hint's words, set per skin; empty: the layout's own

    static constexpr const char* StageClearHint = "Clear stages\nto win";
    // No video offer exists on this platform: the skin is won by the gauge once the stage-clear skins
    // are, and the tile says so.
    static constexpr const char* AdMovieHint = "Clear more\nto win";

    void Init(ClickAction onClick);
    virtual void SetData(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> icon, bool isPurchased, bool isSelect);
    void SetIconImage(std::shared_ptr<Engine::Sprite> picture);
    void UpdateButton(bool isPurchased);
    void UpdateCostCounter();
    void OnClick() override;
    void Select(bool value);

    const SkinMasterData* MasterData() const { return masterData ? &*masterData : nullptr; }

private:
    std::optional<SkinMasterData> masterData;
    Engine::Ref<Engine::RectTransform> _iconRect;
    ClickAction _onClick;
};

}  // namespace Project::Game
