/*
 * Keeps the content resting at minus the page index times the page width. Start measures the width
 * and wires the buttons, so it has to run before pages can be turned. Buttons and drag ends go
 * through ChangePage, whose timer moves the content and, on completion, updates the buttons and
 * tells the listeners. Two indices are kept: prevPageIndex is the page last asked for, set at
 * once, while prevPageIndexLate follows when a glide completes.
 */
#include "ui/PageScrollArea.h"

#include "common/BehaviourTimers.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace MyLib {

void PageScrollArea::Start() {
    ScrollRect::Start();
    // One page is one cell plus the gap after it: a 600 cell with spacing 20 gives 620. Without a
    // grid the width stays 0 and each page maps to x = 0.
    if (content)
        if (auto* grid = content->gameObject()->GetComponent<Engine::GridLayoutGroup>()) pageWidth = grid->cellSize.x + grid->spacing.x;
    Engine::Ref<PageScrollArea> self = this;
    if (prevButton) {
        prevButton->gameObject()->SetActive(prevPageIndex > 0);
        prevButton->onClick.AddListener([self] {
            // Counts from the page reached, so a second tap during a glide asks for the same page
            // again, not one further.
            if (self) self->ChangePage(self->prevPageIndexLate - 1);
        });
    }
    if (nextButton)
        nextButton->onClick.AddListener([self] {
            if (self) self->ChangePage(self->prevPageIndexLate + 1);
        });
}

// Stops a running glide so that it does not keep moving the content under the finger.
void PageScrollArea::OnPointerDown(Engine::PointerEventData&) { BehaviourTimers::SafeStopRoutine(this, pageTimer); }

int PageScrollArea::PageAfterDrag(float contentX, float dx) const {
    // Content moves left as pages rise, hence the minus. With width 600, x = -640 rounds to page
    // 1; if page 1 was already the current one, a last movement of -8 makes it page 2. The result
    // can lie outside the page range, and ChangePage limits it.
    int page = pageWidth > 0 ? -static_cast<int>(std::nearbyint(contentX / pageWidth)) : 0;
    if (page == prevPageIndex && std::fabs(dx) >= FlickPixels) page = dx >= 0 ? page - 1 : page + 1;
    return page;
}

void PageScrollArea::OnEndDrag(Engine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    // Leftover scroll speed would compete with the page timer for the content's position.
    StopMovement();
    ChangePage(PageAfterDrag(ContentX(), data.delta.x));
}

int PageScrollArea::MaxPage() const { return content ? static_cast<int>(content->transform().childCount()) - 1 : -1; }

float PageScrollArea::ContentX() const { return content ? content->anchoredPosition.x : 0.0f; }

void PageScrollArea::SetContentX(float x) {
    if (!content) return;
    Engine::Vector2 p = content->anchoredPosition;
    p.x = x;
    content->SetAnchoredPosition(p);
}

void PageScrollArea::ShowButtons(int pageIndex) {
    if (prevButton) prevButton->gameObject()->SetActive(pageIndex > 0);
    if (nextButton) nextButton->gameObject()->SetActive(pageIndex < MaxPage());
}

void PageScrollArea::ChangePage(int pageIndex) {
    const int maxPage = MaxPage();
    // An empty area gives a maximum of -1, and std::clamp needs an upper bound no lower than the
    // lower one, so it is raised to 0.
    pageIndex = std::clamp(pageIndex, 0, std::max(maxPage, 0));
    const float destX = -static_cast<float>(pageIndex) * pageWidth;
    // Content already in place starts no timer, so listeners hear nothing.
    if (ContentX() != destX) {
        BehaviourTimers::SafeStopRoutine(this, pageTimer);
        const float from = ContentX();
        // Time grows with distance: from -300 to -1200 at width 600 is 1.5 pages, so 0.2 per page
        // gives 0.3 seconds.
        const float seconds = pageWidth > 0 ? duration * std::fabs(from - destX) / pageWidth : 0.0f;
        Engine::Ref<PageScrollArea> self = this;
        pageTimer = BehaviourTimers::CallLerpRealtime(
            this, seconds,
            [self, from, destX](float p) {
                // Squaring makes the glide start slowly: half the time covers a quarter of the
                // way. The cap keeps the content from passing its destination.
                if (self) self->SetContentX(from + std::min(p * p, 1.0f) * (destX - from));
            },
            [self, pageIndex] {
                if (!self) return;
                self->prevPageIndexLate = pageIndex;
                self->ShowButtons(pageIndex);
                self->onPageChanged.Invoke(pageIndex);
            });
    }
    prevPageIndex = pageIndex;
}

// Jumps without telling the listeners, and sets both indices together because there is no glide to
// wait for.
void PageScrollArea::ImmediateChangePage(int pageIndex) {
    pageIndex = std::clamp(pageIndex, 0, std::max(MaxPage(), 0));
    const float destX = -static_cast<float>(pageIndex) * pageWidth;
    if (ContentX() != destX) {
        BehaviourTimers::SafeStopRoutine(this, pageTimer);
        SetContentX(destX);
    }
    ShowButtons(pageIndex);
    prevPageIndex = prevPageIndexLate = pageIndex;
}

}  // namespace MyLib

REGISTER_COMPONENT(MyLib::PageScrollArea, "PageScrollArea") {
    t.Inherit<Engine::ScrollRect>();
    t.Field("duration", &MyLib::PageScrollArea::duration);
    t.Field("prevButton", &MyLib::PageScrollArea::prevButton);
    t.Field("nextButton", &MyLib::PageScrollArea::nextButton);
}
