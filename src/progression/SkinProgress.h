// SkinProgress: the stage-clear gauge on the success panel. Every cleared stage adds 20 points; at
// 100 the next skin is won (the stage-clear skins by id, then the one never on sale, then the cheapest
// not bought: the gauge keeps giving skins until all are won), and the player may take it into use or
// keep the current car. The gauge is offered only while a skin is left and has a gauge picture.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/tween/Tweens.h"
#include "progression/SkinMasterData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace MyLib {
class AnimationButton;
}

namespace Project::Game {

class PercentText;

class SkinProgress : public Engine::Component {
public:
    static constexpr int32_t AddPercentValue = 20;     // gauge points per cleared stage
    static constexpr float AddPercentDuration = 1.0f;  // seconds of game time of the gauge animation
    static constexpr float BackLightDuration = 0.2f;   // seconds of the glow's fade-in
    static constexpr Engine::Color kWonPercentColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  // gold

    // --- configured ---
    Engine::Ref<MyLib::AnimationButton> _changeButton;
    Engine::Ref<MyLib::AnimationButton> _keepButton;
    Engine::Ref<Engine::Image> _skinGaugeBgImage;
    Engine::Ref<Engine::Image> _skinGaugeFillImage;
    Engine::Ref<PercentText> _percentCounter;
    Engine::Ref<Engine::Image> _backLight;
    Engine::Ref<Engine::Text> _newCarText;       // "NEW CAR: <name>!", shown when the gauge reaches 100 %
    Engine::Ref<Engine::GameObject> _nextCaption;  // "NEXT CAR", hidden when the new car's name shows

    void Initialize(MyLib::Action onNextStage);
    // The skin the gauge leads to for a player who owns `owns`: the lowest-id stage-clear skin not
    // owned; once all those are won, the skin that was never on sale (AdMovie: there are no ads, it is
    // won in play), then the cheapest skin on sale not yet bought; none when every skin is owned.
    template <class Owns>
    static std::optional<SkinMasterData> NextTarget(const std::vector<SkinMasterData>& rows, Owns owns) {
        for (SkinGetType kind : {SkinGetType::StageClear, SkinGetType::AdMovie})
            for (const SkinMasterData& row : rows)
                if (row.HowToGetType() == kind && !owns(row.Id())) return row;
        std::optional<SkinMasterData> cheapest;
        for (const SkinMasterData& row : rows)
            if (row.HowToGetType() == SkinGetType::Buy && !owns(row.Id()) && (!cheapest || row.Cost() < cheapest->Cost()))
                cheapest = row;
        return cheapest;
    }
    // Adds this clear's points to the player's gauge, and the skin when it fills, at the goal (the
    // game saves right after, so a player who leaves on the result card keeps them). Once per clear;
    // nothing without a skin to win.
    void CreditClear();
    // Runs the gauge for this clear (crediting it first if the goal has not); without a skin to win,
    // moves straight on to the next stage.
    void Open(MyLib::Action onShowClimbButton);
    void ShowSkinGetButton();
    void OnClickChangeButton();
    void OnClickKeepButton();
    void ShowBackLight();

    // The part of a gauge picture that is drawn: a sprite of the same texture whose rectangle is cut
    // to the pixels that are not clear, so the fill climbs over the car itself rather than over the
    // empty margin around it (the same picture when nothing can be cut; null stays null).
    static std::shared_ptr<Engine::Sprite> DrawnPart(const std::shared_ptr<Engine::Sprite>& picture);
    // Shrinks an image inside its parent's rectangle to the proportions of its sprite, centred.
    static void FitToPicture(Engine::Image& image);

    bool CanOpen() const { return canOpen; }
    bool IsGetSkin() const { return isGetSkin; }
    // The skin the gauge leads to (when CanOpen).
    const std::optional<SkinMasterData>& Target() const { return _masterData; }

private:
    void DisableButtons();

    bool canOpen = false;
    bool isGetSkin = false;
    bool credited = false;
    int32_t creditedBefore = 0;  // the gauge's points before and after this clear
    int32_t creditedAfter = 0;
    std::optional<SkinMasterData> _masterData;
    MyLib::Action _onNextStage = MyLib::ActionExtensions::EmptyAction;
    Engine::TweenHandle fillAnimation;
};

}  // namespace Project::Game
