/*
 * Sorts a private copy of the skin table by id, cuts it into pages of nine for the inherited
 * infinite scroll, and turns taps into selecting or buying a skin. Init comes first: the page
 * methods read the list, page count and icon atlas it prepares. Drags and page buttons share
 * _selectPageIndex, which a drag updates when the scroll settles and a button updates as soon as
 * it is pressed. A tap travels from the item through its page to OnClick, which changes the
 * player's data before the tiles and the model callback are refreshed.
 */
#include "progression/SkinView.h"

#include "progression/PurchaseQuestion.h"

#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/PageIcons.h"
#include "progression/SkinViewPage.h"
#include "progression/UiManager.h"
#include "ui/AnimationButton.h"
#include "ui/CounterText.h"

#include <algorithm>
#include <cmath>

namespace Project::Game {

// Rounds up, so a partly filled last page still counts: 9 skins give 1 page, 10 give 2, and 0 give
// 0.
int SkinView::PageCount(int skinCount) {
    return static_cast<int>(std::ceil(static_cast<float>(skinCount) / static_cast<float>(NumberPerPage)));
}

void SkinView::Init(UpdateModelAction onUpdateModel) {
    _onUpdateModel = std::move(onUpdateModel);
    _masterDataList.clear();
    if (const auto& list = HudLinks::MasterData().Skin().DataList) _masterDataList = *list;
    // Pages are cut by position in this list, so the sort decides which skins share a page. Being
    // stable, it keeps table order for equal ids.
    std::stable_sort(_masterDataList.begin(), _masterDataList.end(),
                     [](const SkinMasterData& a, const SkinMasterData& b) { return a.Id() < b.Id(); });
    _totalPage = PageCount(static_cast<int>(_masterDataList.size()));
    // Half the view's own width; PlayPageAnimation uses it to bring a page's position to the
    // middle.
    if (auto* rt = gameObject()->GetComponent<Engine::RectTransform>()) _pageCenterPosition = rt->size().x * 0.5f;
    // The atlas is kept while the folder is unchanged. Pages receive it as a raw pointer in
    // InitItemObject, so it has to exist before any page is initialised and must outlive their use
    // of it.
    if (!atlas || atlas->Folder() != _skinIconAtlas) atlas = std::make_unique<SkinIconAtlas>(_skinIconAtlas);
    InitInfiniteScroll(_totalPage, 0);
    if (_pageIcons) _pageIcons->Init(_totalPage);
    Engine::Ref<SkinView> self = this;
    if (_prevPageButton) {
        _prevPageButton->Init([self] {
            if (self) self->OnPrevPageButton();
        });
        _prevPageButton->gameObject()->SetActive(false);
    }
    if (_nextPageButton) {
        _nextPageButton->Init([self] {
            if (self) self->OnNextPageButton();
        });
        // With a single page there is nowhere to go.
        _nextPageButton->gameObject()->SetActive(_totalPage > 1);
    }
    SetOnEndFixScroll([self](int page) {
        if (self) self->OnEndScroll(page);
    });
}

void SkinView::InitItemObject(Engine::GameObject* obj) {
    auto* page = obj->GetComponent<SkinViewPage>();
    // A template without the component is a setup error and stops here, with the object's path in
    // the message; SetItemData merely skips such an object.
    if (!page) throw std::runtime_error(gameObject()->Path() + ": page template does not make a SkinViewPage");
    Engine::Ref<SkinView> self = this;
    page->Init(ColumnItemNumber, RowItemNumber, atlas.get(), [self](const SkinMasterData& row) {
        if (self) self->OnClick(row);
    });
}

void SkinView::SetItemData(Engine::GameObject* obj, int index) {
    auto* page = obj->GetComponent<SkinViewPage>();
    if (!page) return;
    std::vector<const SkinMasterData*> rows;
    // Page 2 starts at row 18, so with 20 skins it receives rows 18 and 19 and the loop ends at
    // the list's end. The pointers refer into _masterDataList and become invalid when Init refills
    // it.
    for (size_t i = static_cast<size_t>(index) * NumberPerPage; i < _masterDataList.size() && rows.size() < NumberPerPage; ++i)
        rows.push_back(&_masterDataList[i]);
    page->SetData(rows);
}

void SkinView::OnValueChanged(Engine::Vector2 value) {
    InfinityScrollViewFix::OnValueChanged(value);
    if (!_pageIcons) return;
    // Finds how far the view has moved from the first visible page to the next, for a fractional
    // dot position. With base 250, pages at 250 and 750 and scroll -125, t is (250 + 125 - 250) /
    // 500 = 0.25, so from page 0 the dots get 0.25. Equal positions would divide by zero, hence
    // the 0 case.
    const float x0 = GetItemPosition(StartRow()).x, x1 = GetItemPosition(StartRow() + 1).x;
    const float s = GetScrollPosition(), b = BasePosition().x;
    const float t = x0 == x1 ? 0.0f : std::clamp((b - s - x0) / (x1 - x0), 0.0f, 1.0f);
    _pageIcons->SetPage(static_cast<float>(StartRow()) + t);
}

void SkinView::OnBeginDrag(Engine::PointerEventData& eventData) {
    InfinityScrollViewFix::OnBeginDrag(eventData);
    // The buttons stay disabled until OnEndScroll reports the page the drag settled on.
    SetPageButtonsEnabled(false);
}

void SkinView::SetPageButtonsEnabled(bool value) {
    if (_prevPageButton) _prevPageButton->SetEnable(value);
    if (_nextPageButton) _nextPageButton->SetEnable(value);
}

void SkinView::OnEndScroll(int page) {
    // The next button press counts from this page; without the update it would count from the page
    // shown before the drag.
    _selectPageIndex = page;
    SetPageButtonsEnabled(true);
    UpdateScrollPageButton();
}

// With one page or none, both conditions fail and both buttons are hidden.
void SkinView::UpdateScrollPageButton() {
    if (_prevPageButton) _prevPageButton->gameObject()->SetActive(_selectPageIndex > 0);
    if (_nextPageButton) _nextPageButton->gameObject()->SetActive(_selectPageIndex < _totalPage - 1);
}

void SkinView::OnPrevPageButton() {
    // PlayPageAnimation stores the new index before its tween runs, so the buttons already match
    // the target page while the scroll is still moving.
    PlayPageAnimation(_selectPageIndex - 1);
    UpdateScrollPageButton();
}

void SkinView::OnNextPageButton() {
    PlayPageAnimation(_selectPageIndex + 1);
    UpdateScrollPageButton();
}

void SkinView::PlayPageAnimation(int nextPage) {
    // The inner max keeps the upper bound at 0 when there are no pages; std::clamp is undefined if
    // its upper bound lies below the lower one.
    nextPage = std::clamp(nextPage, 0, std::max(_totalPage - 1, 0));
    _selectPageIndex = nextPage;
    // Two live tweens would both write the scroll position. The new one starts from the current
    // position, so quick presses carry on from wherever the view is.
    Engine::Tweens::Kill(_pageAnimation);
    // Scroll runs opposite to item positions: a page at x 750 with a centre of 250 needs scroll
    // -500.
    const float target = -(GetItemPosition(nextPage).x - _pageCenterPosition);
    Engine::Ref<SkinView> self = this;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::OutSine;
    _pageAnimation = Engine::Tweens::To(
        gameObject(), GetScrollPosition(), target, ScrollPageDuration,
        [self](float v) {
            if (self) self->SetScrollPosition(v);
        },
        settings);
}

void SkinView::OnClick(const SkinMasterData& row) {
    GameData& data = GameDataManager::GameData();
    if (data.HasSkin(row.Id())) {
        SelectItem(row);
        return;
    }
    if (row.HowToGetType() != SkinGetType::Buy) return;
    PurchaseQuestion* question = _purchaseQuestion.get();
    auto picture = question && atlas ? atlas->GetSprite(row.TemplateName()) : nullptr;
    // The dialog is given the shortfall, not the price: 300 coins against a cost of 500 reports
    // 200.
    if (data.coin < row.Cost()) {
        if (question) question->TellShort(row, picture, row.Cost() - data.coin);
        return;
    }
    Engine::Ref<SkinView> self = this;
    // The row is captured by value because the answer may come after the caller's reference has
    // ended. The ownership test inside also keeps a repeated yes from charging twice.
    auto buy = [self, row] {
        GameData& d = GameDataManager::GameData();
        // Asked and answered: the coins may have changed meanwhile (they cannot in the dialog, but
        // nothing is spent that is not there).
        if (!self || d.HasSkin(row.Id()) || d.coin < row.Cost()) return;
        // Coins go down before Purchase, which logs and saves the remaining balance. The HUD
        // counter is told separately, as a negative change.
        d.coin -= row.Cost();
        if (UiManager* ui = HudLinks::Ui())
            if (MyLib::CounterText* hud = ui->CoinCounter()) hud->AddValueWithAnime(-row.Cost(), PurchaseAnimeDuration);
        self->Purchase(row);
    };
    if (question) question->Ask(row, picture, buy);
    else buy();
}

void SkinView::SelectItem(const SkinMasterData& row) {
    GameDataManager::GameData().ChangeSkin(row.Id());
    RefreshItems();
    if (_onUpdateModel) _onUpdateModel(row);
}

// Grants and equips the skin without checking or taking coins; the caller has to have done both.
// Saving comes after all data changes, and UpdateCost then lets the upgrade buttons react to the
// smaller balance.
void SkinView::Purchase(const SkinMasterData& row) {
    GameData& data = GameDataManager::GameData();
    data.AddSkin(row.Id());
    data.ChangeSkin(row.Id());
    Engine::EventLog::Emit("purchase", {{"kind", "skin"}, {"id", row.Id()}, {"cost", row.Cost()}, {"coin", data.coin}});
    GameDataManager::SaveGameData();
    RefreshItems();
    if (UiManager* ui = HudLinks::Ui()) ui->UpdateCost();
    if (_onUpdateModel) _onUpdateModel(row);
}

void SkinView::UpdateModel(const SkinMasterData& row) {
    if (_onUpdateModel) _onUpdateModel(row);
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinView, "SkinView") {
    using V = Project::Game::SkinView;
    t.Inherit<MyLib::InfinityScrollViewFix>();
    t.Field("_pageIcons", &V::_pageIcons);
    t.Field("_skinIconAtlas", &V::_skinIconAtlas);
    t.Field("_prevPageButton", &V::_prevPageButton);
    t.Field("_nextPageButton", &V::_nextPageButton);
    t.Field("_purchaseQuestion", &V::_purchaseQuestion);
}
