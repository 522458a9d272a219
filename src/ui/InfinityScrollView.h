// InfinityScrollView: a list or grid of any length shown through a small fixed pool of item objects
// beside a scroll area. As the content scrolls, items that leave the window of pooled lines are moved
// to the other end and bound to new data indexes; indexes outside the data are hidden. Positions are
// canvas units in the content's space (x right, y up); line 0 starts at the content's top-left corner.
#pragma once
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/ScrollRect.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"

#include <functional>
#include <optional>
#include <vector>

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace MyLib {

struct ContentItemInfo {
    std::optional<int> Index;  // the data index shown; empty until first bound
    Engine::Ref<Engine::GameObject> Object;
};

class InfinityScrollView : public Engine::Component {
public:
    // --- configured ---
    Engine::AssetReference _itemTemplate;
    bool _isHorizontal = false;
    int _showItemCount = 5;   // lines kept in the pool
    int _showItemOffset = 0;  // lines kept before the first visible one
    Engine::Vector2 _basePosition{0, 0};  // canvas units
    Engine::Vector2 _space{0, 0};         // canvas units: x between columns, y between rows
    bool _isCenter = false;

    void InitInfiniteScroll(int totalItemCount, float scrollPosition = 0) {
        InitInfiniteScroll_MultiColumn(totalItemCount, 1, scrollPosition);
    }
    virtual void InitInfiniteScroll_MultiColumn(int totalItemCount, int column, float scrollPosition = 0);
    virtual void InitItemObject(Engine::GameObject* obj);
    virtual void SetItemData(Engine::GameObject* obj, int index);
    virtual void OnUpdateTopItem();
    virtual void OnValueChanged(Engine::Vector2 value);

    void RefreshItems();
    void UpdateItems(float normalizedPosition, bool isEvent = true, bool isForce = false);
    Engine::GameObject* GetItemObject(int index) const;
    void RunActionAllItems(bool isIgnoreNullObject, const std::function<void(Engine::GameObject*, int)>& onAction) const;

    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float value);
    Engine::Vector2 GetItemPosition(int index) const;
    void SetItemPosition(int index, float position);
    float GetScrollPosition() const;
    void SetScrollPosition(float value);
    void MoveScrollPosition(float delta) { SetScrollPosition(GetScrollPosition() + delta); }

    bool IsHorizontal() const { return _isHorizontal; }
    int ShowItemOffset() const { return _showItemOffset; }
    Engine::Vector2 BasePosition() const { return _basePosition; }
    Engine::ScrollRect* ScrollArea() const { return scrollArea.get(); }
    int TotalItemCount() const { return totalItemCount; }
    int StartRow() const { return startRow; }
    int EndRow() const { return endRow; }
    bool IsNoMove() const { return _maxMoveHeight <= 0; }
    bool IsInitialized() const { return _isInitialized; }
    const std::vector<ContentItemInfo>& Items() const { return _items; }

protected:
    // The content rectangle (null before the first initialisation).
    Engine::RectTransform* Content() const { return _content.get(); }
    float MainSpace() const { return _isHorizontal ? _space.x : _space.y; }

private:
    std::vector<ContentItemInfo> _items;
    Engine::Ref<Engine::ScrollRect> scrollArea;
    Engine::Ref<Engine::RectTransform> _content;
    bool _isInitialized = false;
    bool listening = false;
    int totalItemCount = 1;
    int _lengthColumn = 0, _lengthRow = 0;
    int _lengthMain = 0;
    int _lengthSub = 1;
    float _maxMoveHeight = 0;  // canvas units
    int startRow = 0;
    int _prevStartRow = 0;
    int endRow = 0;
};

}  // namespace MyLib
