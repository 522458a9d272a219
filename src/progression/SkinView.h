// SkinView: the skin dialog's paged grid. Each scroll item is a whole page of nine skins; the view
// snaps to pages after a drag, turns pages with its previous/next buttons, lights the page dots as
// it scrolls, and handles taps on skins: select an owned one; for one on sale, ask first (showing the
// car and its price) and buy on yes, or say how many coins are missing.
#pragma once
#include "engine/tween/Tweens.h"
#include "progression/SkinIconAtlas.h"
#include "progression/SkinMasterData.h"
#include "ui/InfinityScrollViewFix.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MyLib {
class AnimationButton;
}

namespace Project::Game {

class PageIcons;
class PurchaseQuestion;

class SkinView : public MyLib::InfinityScrollViewFix {
public:
    using UpdateModelAction = std::function<void(const SkinMasterData&)>;
    static constexpr float PurchaseAnimeDuration = 0.5f;  // seconds of the HUD coin count-down
    static constexpr float ScrollPageDuration = 0.2f;     // seconds of a page-button scroll
    static constexpr int ColumnItemNumber = 3;
    static constexpr int RowItemNumber = 3;
    static constexpr int NumberPerPage = 9;

    // --- configured ---
    Engine::Ref<PageIcons> _pageIcons;
    std::string _skinIconAtlas = "SkinIcons/";  // folder of the icon pictures
    Engine::Ref<MyLib::AnimationButton> _prevPageButton;
    Engine::Ref<MyLib::AnimationButton> _nextPageButton;
    Engine::Ref<PurchaseQuestion> _purchaseQuestion;  // asked before coins are spent (empty: buy at once)

    void Init(UpdateModelAction onUpdateModel);
    void InitItemObject(Engine::GameObject* obj) override;
    void SetItemData(Engine::GameObject* obj, int index) override;
    void OnValueChanged(Engine::Vector2 value) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndScroll(int page);

    void OnClick(const SkinMasterData& row);
    void SelectItem(const SkinMasterData& row);
    void Purchase(const SkinMasterData& row);
    void UpdateModel(const SkinMasterData& row);

    void OnPrevPageButton();
    void OnNextPageButton();
    void PlayPageAnimation(int nextPage);
    void UpdateScrollPageButton();

    int TotalPage() const { return _totalPage; }
    int SelectPageIndex() const { return _selectPageIndex; }
    const std::vector<SkinMasterData>& MasterDataList() const { return _masterDataList; }
    // The number of pages for a count of skins.
    static int PageCount(int skinCount);

private:
    void SetPageButtonsEnabled(bool value);

    std::vector<SkinMasterData> _masterDataList;
    int _totalPage = 0;
    int _selectPageIndex = 0;
    float _pageCenterPosition = 0;  // canvas units
    UpdateModelAction _onUpdateModel;
    Engine::TweenHandle _pageAnimation;
    std::unique_ptr<SkinIconAtlas> atlas;
};

}  // namespace Project::Game
