/*
 * Shows long data through a ring of pooled objects. Initialisation sizes the content, fills the
 * pool and binds it; after that, scroll events reach UpdateItems, which turns the normalised
 * position into a first line and rebinds the entries whose index changed. Lines run along the
 * scroll axis and slots across it. Subclasses fill the cells through InitItemObject, run once per
 * object, and SetItemData, run at each binding to a valid index.
 */
#include "ui/InfinityScrollView.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"

#include <cmath>
#include <stdexcept>

namespace MyLib {

void InfinityScrollView::InitInfiniteScroll_MultiColumn(int count, int column, float scrollPosition) {
    if (column < 1) column = 1;
    if (count < 0) count = 0;
    totalItemCount = count;
    scrollArea = gameObject()->GetComponent<Engine::ScrollRect>();
    if (!scrollArea || !scrollArea->content)
        throw std::runtime_error(gameObject()->Path() + ": InfinityScrollView needs a ScrollRect with a content beside it");
    if (!listening) {
        // One listener however often the view is initialised; it goes quiet once this view is gone.
        Engine::Ref<InfinityScrollView> self = this;
        scrollArea->onValueChanged.push_back([self](Engine::Vector2 v) {
            if (self) self->OnValueChanged(v);
        });
        listening = true;
    }
    _content = scrollArea->content;
    scrollArea->horizontal = _isHorizontal;
    scrollArea->vertical = !_isHorizontal;

    Engine::RectTransform* content = _content.get();
    // Rounds up so that a partly filled last line counts: 10 items in 3 columns give (10 + 2) / 3
    // = 4 lines.
    const int lines = (count + column - 1) / column;
    if (_isHorizontal) {
        _lengthRow = column;
        _lengthColumn = _lengthMain = lines;
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
    } else {
        _lengthColumn = column;
        _lengthRow = _lengthMain = lines;
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
    }
    _lengthSub = column;
    content->pivot = {0, 1};

    Engine::RectTransform* view = scrollArea->viewport ? scrollArea->viewport.get() : gameObject()->GetComponent<Engine::RectTransform>();
    const int axis = _isHorizontal ? 0 : 1;
    const float viewport = view ? view->size()[axis] : 0.0f;
    const float base = _isHorizontal ? _basePosition.x : _basePosition.y;
    const float space = MainSpace();
    // Leaves the base distance at both ends and one space between neighbouring lines: base -50,
    // space 100 and 4 lines need 100 + 300 = 400.
    const float needed = std::fabs(2 * base) + space * static_cast<float>(lines - 1);
    float length = needed;
    if (viewport >= needed) {
        if (_isCenter) {
            // Puts the middle of the items at half the viewport: viewport 500 and three items at
            // space 100 give 250 - 100 = 150, so they sit at 150, 250 and 350. The vertical case
            // is negated because y points up.
            const float d = viewport * 0.5f - (static_cast<float>(count) * 0.5f - 0.5f) * space;
            if (_isHorizontal) _basePosition.x = d;
            else _basePosition.y = -d;
        }
        // Content is never shorter than the viewport, so a list that fits gets a _maxMoveHeight of
        // 0 and IsNoMove holds.
        length = viewport;
    }
    content->SetSizeWithCurrentAnchors(axis, length);
    _maxMoveHeight = length - viewport;

    // The pool is made once; later initialisations reuse its objects and rely on the forced update
    // below to bind them again.
    if (_items.empty()) {
        const int poolSize = _showItemCount * _lengthSub;
        for (int i = 0; i < poolSize; ++i) {
            Engine::GameObject* obj = Engine::TemplateLoader::Instantiate(_itemTemplate.address, &content->transform());
            if (!obj) throw std::runtime_error(gameObject()->Path() + ": item template \"" + _itemTemplate.address + "\" cannot be made");
            if (auto* rt = obj->GetComponent<Engine::RectTransform>()) {
                // Anchored to the content's top-left corner, the point from which UpdateItems
                // measures positions.
                rt->anchorMin = rt->anchorMax = {0, 1};
                rt->ApplyLayout();
            }
            _items.push_back({std::nullopt, obj});
            InitItemObject(obj);
        }
    }
    // The content must be placed first, since the update reads its normalised position back from
    // the scroll area.
    SetScrollPosition(scrollPosition);
    UpdateItems(GetNormalizedPosition(), false, true);
    _isInitialized = true;
}

void InfinityScrollView::InitItemObject(Engine::GameObject*) {}
void InfinityScrollView::SetItemData(Engine::GameObject*, int) {}
void InfinityScrollView::OnUpdateTopItem() {}

void InfinityScrollView::OnValueChanged(Engine::Vector2 value) {
    if (!_isInitialized) return;
    UpdateItems(_isHorizontal ? value.x : 1 - value.y, true, false);
}

void InfinityScrollView::RefreshItems() { UpdateItems(GetNormalizedPosition(), false, true); }

void InfinityScrollView::UpdateItems(float normalizedPosition, bool isEvent, bool isForce) {
    const float space = MainSpace();
    _prevStartRow = startRow;
    // Travel 1000, space 100, position 0.25 and offset 1 give floor(2.5) - 1 = 1. Floor, unlike a
    // plain cast, also rounds down when scrolled before the start: -0.5 becomes -1, not 0.
    startRow = (space != 0 ? static_cast<int>(std::floor(_maxMoveHeight * normalizedPosition / space)) : 0) - _showItemOffset;
    endRow = startRow + _showItemCount - 1;
    const int pool = static_cast<int>(_items.size());
    const int L = _lengthSub;
    for (int i = 0; i < pool; ++i) {
        const int v = i + startRow * L;
        // The double modulo keeps the place in the ring non-negative: with a pool of 5, index -1
        // uses entry 4. An index keeps its entry while the window moves, so in one column going
        // from start 0 to 1 changes only entry 0, from index 0 to 5.
        ContentItemInfo& entry = _items[static_cast<size_t>(((v % pool) + pool) % pool)];
        // Force gets past this test when the data or layout may have changed under the same index.
        if (!isForce && entry.Index && *entry.Index == v) continue;
        entry.Index = v;
        Engine::GameObject* obj = entry.Object.get();
        if (!obj) continue;
        // Floor division, so index −1 sits one line before line 0.
        const int line = v >= 0 ? v / L : -((-v + L - 1) / L);
        // Stays within 0 to L - 1 for negative indexes too: v = -1 with L = 3 gives line -1, slot
        // 2.
        const int slot = v - line * L;
        Engine::Vector2 p = _isHorizontal
                                ? Engine::Vector2(_basePosition.x + _space.x * line, _basePosition.y - _space.y * slot)
                                : Engine::Vector2(_basePosition.x + _space.x * slot, _basePosition.y - _space.y * line);
        if (auto* rt = obj->GetComponent<Engine::RectTransform>()) rt->SetAnchoredPosition(p);
        else {
            const Engine::Vector3 old = obj->transform().localPosition();
            obj->transform().setLocalPosition({p.x, p.y, old.z});
        }
        // Entries outside the data are hidden without calling SetItemData, so overrides get only
        // valid indexes from here.
        if (v < 0 || v >= totalItemCount) obj->SetActive(false);
        else {
            obj->SetActive(true);
            SetItemData(obj, v);
        }
    }
    // The hook runs for scroll events that change the first line within the scroll range. The last
    // test skips a return from more than one line before the normal first start, -_showItemOffset.
    if (isEvent && normalizedPosition >= 0 && normalizedPosition <= 1 && startRow != _prevStartRow &&
        _prevStartRow >= -_showItemOffset - 1)
        OnUpdateTopItem();
}

Engine::GameObject* InfinityScrollView::GetItemObject(int index) const {
    // Only indexes bound in the current window are found; the rest give null.
    for (const auto& e : _items)
        if (e.Index && *e.Index == index) return e.Object.get();
    return nullptr;
}

void InfinityScrollView::RunActionAllItems(bool isIgnoreNullObject,
                                           const std::function<void(Engine::GameObject*, int)>& onAction) const {
    // Walks the data indexes in order rather than the pool, so with isIgnoreNullObject false the
    // action must accept null for items outside the window.
    for (int i = 0; i < totalItemCount; ++i) {
        Engine::GameObject* obj = GetItemObject(i);
        if (isIgnoreNullObject && !obj) continue;
        onAction(obj, i);
    }
}

float InfinityScrollView::GetNormalizedPosition() const {
    if (!scrollArea) return 0;
    return _isHorizontal ? scrollArea->horizontalNormalizedPosition() : 1 - scrollArea->verticalNormalizedPosition();
}

void InfinityScrollView::SetNormalizedPosition(float value) {
    if (!scrollArea) return;
    if (_isHorizontal) scrollArea->SetHorizontalNormalizedPosition(value);
    else scrollArea->SetVerticalNormalizedPosition(1 - value);
    // Binds at once instead of waiting for a scroll event; as isEvent is false, this update does
    // not call OnUpdateTopItem.
    UpdateItems(GetNormalizedPosition(), false, true);
}

// Uses the same layout as UpdateItems, for items outside the pool too: index 7 in 3 vertical
// columns is column 1, row 2. Before initialisation the lengths are 0, and 1 replaces them to
// avoid dividing by zero.
Engine::Vector2 InfinityScrollView::GetItemPosition(int index) const {
    if (_isHorizontal) {
        const int rows = _lengthRow > 0 ? _lengthRow : 1;
        return {_basePosition.x + _space.x * static_cast<float>(index / rows), _basePosition.y - _space.y * static_cast<float>(index % rows)};
    }
    const int cols = _lengthColumn > 0 ? _lengthColumn : 1;
    return {_basePosition.x + _space.x * static_cast<float>(index % cols), _basePosition.y - _space.y * static_cast<float>(index / cols)};
}

void InfinityScrollView::SetItemPosition(int index, float position) {
    const Engine::Vector2 p = GetItemPosition(index);
    // Content offset plus item place must equal the wanted position: an item at y = -250 wanted at
    // 0 needs the content at 250.
    SetScrollPosition(position - (_isHorizontal ? p.x : p.y));
}

float InfinityScrollView::GetScrollPosition() const {
    if (!_content) return 0;
    return _isHorizontal ? _content->anchoredPosition.x : _content->anchoredPosition.y;
}

// Moves the content without calling UpdateItems, which is why initialisation updates the items
// right after it.
void InfinityScrollView::SetScrollPosition(float value) {
    if (!_content) return;
    Engine::Vector2 p = _content->anchoredPosition;
    (_isHorizontal ? p.x : p.y) = value;
    _content->SetAnchoredPosition(p);
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::InfinityScrollView, "InfinityScrollView") {
    using V = MyLib::InfinityScrollView;
    t.Field("_itemTemplate", &V::_itemTemplate);
    t.Field("_isHorizontal", &V::_isHorizontal);
    t.Field("_showItemCount", &V::_showItemCount);
    t.Field("_showItemOffset", &V::_showItemOffset);
    t.Field("_basePosition", &V::_basePosition);
    t.Field("_space", &V::_space);
    t.Field("_isCenter", &V::_isCenter);
}
