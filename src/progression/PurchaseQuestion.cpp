/*
 * Shows one card in two forms, a purchase offer or a notice that coins are short, and runs the
 * stored action only on a yes. Ask and TellShort both set onBuy and then go through Show, which
 * fills the card, places the buttons and claims the back key. The buttons lead to Answer, the back
 * key straight to Close. Whether the card is open is read from the object's active state, so
 * Answer and Close do nothing while it is hidden.
 */
#include "progression/PurchaseQuestion.h"

#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "progression/SkinNames.h"
#include "ui/AnimationButton.h"
#include "ui/BackButtonManager.h"

namespace Project::Game {

std::string PurchaseQuestion::Question(const std::string& name, int cost) {
    return "Buy " + name + " for " + std::to_string(cost) + "?";
}

std::string PurchaseQuestion::Short(int missing) {
    return "You need " + std::to_string(missing) + " more coin" + (missing == 1 ? "" : "s");
}

void PurchaseQuestion::Awake() {
    Engine::Ref<PurchaseQuestion> self = this;
    if (_yesButton)
        _yesButton->Init([self] {
            if (self) self->Answer(true);
        });
    if (_noButton)
        _noButton->Init([self] {
            if (self) self->Answer(false);
        });
}

void PurchaseQuestion::Answer(bool yes) {
    if (!IsShown()) return;
    // The action is taken out and the member reset before Close and the call, so buy can put up a
    // new card through Ask without this answer closing it or wiping its action. A second tap finds
    // the card hidden and stops above.
    MyLib::Action buy = std::move(onBuy);
    onBuy = MyLib::ActionExtensions::EmptyAction;
    Close();
    if (yes && buy) buy();
}

void PurchaseQuestion::Ask(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> picture, MyLib::Action buy) {
    onBuy = buy ? std::move(buy) : MyLib::ActionExtensions::EmptyAction;
    Show(std::move(picture), Question(SkinNames::Get(row.TemplateName()), row.Cost()), true);
    Engine::EventLog::Emit("message", {{"text", shown}, {"hint", ""}, {"kind", "buy"}});
}

void PurchaseQuestion::TellShort(const SkinMasterData& row, std::shared_ptr<Engine::Sprite> picture, int missing) {
    // Drops the action of an earlier offer, so that a yes here has nothing to buy.
    onBuy = MyLib::ActionExtensions::EmptyAction;
    Show(std::move(picture), SkinNames::Get(row.TemplateName()) + ": " + Short(missing), false);
    Engine::EventLog::Emit("message", {{"text", shown}, {"hint", ""}, {"kind", "coins_short"}});
}

void PurchaseQuestion::Show(std::shared_ptr<Engine::Sprite> picture, const std::string& words, bool canBuy) {
    shown = words;
    if (_picture) {
        _picture->sprite = std::move(picture);
        _picture->gameObject()->SetActive(_picture->sprite != nullptr);
    }
    if (_question) _question->text = words;
    if (_yesButton) _yesButton->gameObject()->SetActive(canBuy);
    if (_noButton) {
        // Alone (coins short), the one button stands in the middle and says OK.
        if (auto* label = _noButton->gameObject()->GetComponentInChildren<Engine::Text>()) label->text = canBuy ? "NO" : "OK";
        if (auto* r = _noButton->gameObject()->GetComponent<Engine::RectTransform>()) {
            // The laid-out x is read once, before the first move; a later read could find the 0
            // set for a coins-short card, and NO would then stay in the middle of an offer.
            if (!noPlaced) noX = r->anchoredPosition.x, noPlaced = true;
            r->SetAnchoredPosition({canBuy ? noX : 0.0f, r->anchoredPosition.y});
        }
    }
    gameObject()->SetActive(true);
    Engine::Ref<PurchaseQuestion> self = this;
    if (auto* back = MyLib::BackButtonManager::Instance(); back && !backPushed) {
        backPushed = true;
        back->SetAction([self] {
            if (!self) return;
            self->backPushed = false;  // the key took its action off the stack
            self->Close();
        });
    }
}

void PurchaseQuestion::Close() {
    if (!IsShown()) return;
    gameObject()->SetActive(false);
    shown.clear();
    // Closing by a button has to remove the pushed action here; after the back key the flag is
    // already false, so no other action is dropped.
    if (backPushed)
        if (auto* back = MyLib::BackButtonManager::Instance()) back->DestroyOneAction();
    backPushed = false;
}

bool PurchaseQuestion::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::PurchaseQuestion, "PurchaseQuestion") {
    using Q = Project::Game::PurchaseQuestion;
    t.Field("_picture", &Q::_picture);
    t.Field("_question", &Q::_question);
    t.Field("_yesButton", &Q::_yesButton);
    t.Field("_noButton", &Q::_noButton);
}
