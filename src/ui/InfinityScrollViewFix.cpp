/*
 * Ends each drag by gliding the list until an item sits at the base position. Initialising the
 * list adds the drag handlers to the scroll area; a release passes its last movement to
 * PlayFixPositionScroll, which picks between two neighbouring items and tweens the scroll position
 * to the chosen one. The tween handle is the shared state: a new drag or a new snap kills the
 * tween it names before going on.
 */
#include "ui/InfinityScrollViewFix.h"

#include "engine/core/GameObject.h"
#include "engine/gui/ScrollRect.h"

#include <cmath>

namespace MyLib {

void InfinityScrollViewFix::InitInfiniteScroll_MultiColumn(int count, int column, float scrollPosition) {
    InfinityScrollView::InitInfiniteScroll_MultiColumn(count, column, scrollPosition);
    // The list may be initialised more than once, and a second pair of handlers would start two
    // snaps per release. Without a scroll area the flag stays false, so a later call can still
    // attach them.
    if (dragListening || !ScrollArea()) return;
    Engine::Ref<InfinityScrollViewFix> self = this;
    ScrollArea()->onBeginDrag.push_back([self](Engine::PointerEventData& e) {
        if (self) self->OnBeginDrag(e);
    });
    ScrollArea()->onEndDrag.push_back([self](Engine::PointerEventData& e) {
        if (self) self->OnEndDrag(e);
    });
    dragListening = true;
}

void InfinityScrollViewFix::SetItemData(Engine::GameObject*, int) {}

void InfinityScrollViewFix::OnBeginDrag(Engine::PointerEventData&) {
    Engine::Tweens::Kill(_snapAnimation);
    _snapAnimation = {};
}

void InfinityScrollViewFix::OnEndDrag(Engine::PointerEventData& eventData) { PlayFixPositionScroll(eventData.delta); }

// Only a zero move compares distances, and a tie goes to nextPos. With base 0, scroll -130 and
// items at 100 and 200, the view is at 130: 30 from the first and 70 from the second, so prevPos
// wins.
Engine::Vector2 InfinityScrollViewFix::GetEndPosition(float move, Engine::Vector2 prevPos, Engine::Vector2 nextPos,
                                                      float basePos) const {
    if (move < 0) return prevPos;
    if (move > 0) return nextPos;
    const float current = GetScrollPosition();
    const int a = IsHorizontal() ? 0 : 1;
    return std::fabs(basePos - current - prevPos[a]) < std::fabs(basePos - current - nextPos[a]) ? prevPos : nextPos;
}

void InfinityScrollViewFix::PlayFixPositionScroll(Engine::Vector2 delta) {
    if (ScrollArea()) ScrollArea()->StopMovement();
    const int p = StartRow() + ShowItemOffset();
    // Both p and p + 1 are looked up below, so both must exist. With 10 items, p = 9 stops here
    // and is reported at once, without a tween.
    if (p < 0 || p + 1 >= TotalItemCount()) {
        if (onEndFixScroll) onEndFixScroll(p);
        return;
    }
    const Engine::Vector2 a = GetItemPosition(p), b = GetItemPosition(p + 1);
    const float start = GetScrollPosition();
    float target;
    int goal;
    if (IsHorizontal()) {
        // A drag to the right shows the earlier item, to the left the later one.
        const Engine::Vector2 chosen = GetEndPosition(-delta.x, a, b, BasePosition().x);
        target = BasePosition().x - chosen.x;
        // A later item needs a lower horizontal scroll position. With base 0, items at 100 and 200
        // and start -130, target -200 reports p + 1 and target -100 reports p.
        goal = start > target ? p + 1 : p;
    } else {
        // The vertical axis runs the other way: an upward drag picks the later item, and reaching
        // it raises the scroll position.
        const Engine::Vector2 chosen = GetEndPosition(delta.y, a, b, BasePosition().y);
        target = BasePosition().y - chosen.y;
        goal = start < target ? p + 1 : p;
    }
    Engine::Tweens::Kill(_snapAnimation);
    Engine::Ref<InfinityScrollViewFix> self = this;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::OutCubic;
    settings.onComplete = [self, goal] {
        if (!self) return;
        // Emptied before the listener runs, so a snap started by the listener keeps its new
        // handle.
        self->_snapAnimation = {};
        if (self->onEndFixScroll) self->onEndFixScroll(goal);
    };
    _snapAnimation = Engine::Tweens::To(
        gameObject(), start, target, _fixScrollDuration,
        [self](float v) {
            if (self) self->SetScrollPosition(v);
        },
        settings);
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::InfinityScrollViewFix, "InfinityScrollViewFix") {
    t.Inherit<MyLib::InfinityScrollView>();
    t.Field("_fixScrollDuration", &MyLib::InfinityScrollViewFix::_fixScrollDuration);
}
