// InfinityScrollViewFix: an InfinityScrollView that snaps to an item when a drag ends: the leading
// item or its neighbour, chosen by the direction of the drag's last movement (or by nearness when it
// did not move), reached over `_fixScrollDuration` seconds (game time) with an out-cubic ease. A new
// drag cancels a running snap. The skin dialog pages through its pages with it.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/gui/PointerEventData.h"
#include "engine/tween/Tweens.h"
#include "ui/InfinityScrollView.h"

namespace MyLib {

class InfinityScrollViewFix : public InfinityScrollView {
public:
    // --- configured ---
    float _fixScrollDuration = 0.3f;  // seconds

    void InitInfiniteScroll_MultiColumn(int totalItemCount, int column, float scrollPosition = 0) override;
    void SetItemData(Engine::GameObject* obj, int index) override;

    // delta: the drag's last movement (pixels).
    void PlayFixPositionScroll(Engine::Vector2 delta);
    Engine::Vector2 GetEndPosition(float move, Engine::Vector2 prevPos, Engine::Vector2 nextPos, float basePos) const;

    const ActionInt& OnEndFixScroll() const { return onEndFixScroll; }
    void SetOnEndFixScroll(ActionInt a) { onEndFixScroll = std::move(a); }
    bool IsSnapping() const { return Engine::Tweens::IsActive(_snapAnimation); }

    virtual void OnBeginDrag(Engine::PointerEventData& eventData);
    virtual void OnEndDrag(Engine::PointerEventData& eventData);

private:
    Engine::TweenHandle _snapAnimation;
    ActionInt onEndFixScroll;
    bool dragListening = false;
};

}  // namespace MyLib
