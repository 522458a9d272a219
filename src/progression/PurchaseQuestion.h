// PurchaseQuestion: the skin dialog's question before coins are spent: the car's picture over
// "Buy Bluebird for 400?" with BUY and NO. A tap on a skin the player cannot afford gets the same card
// with the answer instead: "You need 150 more coins", and OK. Shown over the grid; the back key, like
// NO, closes it. Each question is an event `message` (kind `buy` or `coins_short`).
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "progression/SkinMasterData.h"

#include <memory>
#include <string>

namespace Engine {
class Image;
class Text;
class Sprite;
}  // namespace Engine
namespace MyLib {
class AnimationButton;
}

namespace Project::Game {

class PurchaseQuestion : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::Image> _picture;
    Engine::Ref<Engine::Text> _question;
    Engine::Ref<MyLib::AnimationButton> _yesButton;  // BUY
    Engine::Ref<MyLib::AnimationButton> _noButton;   // NO, or OK when the coins are short

    // The words of the question for a skin named `name` at `cost`, and of the answer to a player
    // `missing` coins short.
    static std::string Question(const std::string& name, int cost);
    static std::string Short(int missing);

    // Asks whether to buy `row` (shown with `picture`); `onBuy` runs on BUY.
    void Ask(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> picture, MyLib::Action onBuy);
    // Says how many coins the player lacks for `row`.
    void TellShort(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> picture, int missing);
    // BUY (true) or NO / OK (false), as the buttons answer.
    void Answer(bool yes);
    void Close();
    bool IsShown() const;
    const std::string& Shown() const { return shown; }

    void Awake() override;

private:
    void Show(std::shared_ptr<Engine::Sprite> picture, const std::string& words, bool canBuy);

    MyLib::Action onBuy = MyLib::ActionExtensions::EmptyAction;
    std::string shown;
    bool backPushed = false;
    float noX = 0;         // where NO stands beside BUY
    bool noPlaced = false;  // the back key's action for this card is on the stack
};

}  // namespace Project::Game
