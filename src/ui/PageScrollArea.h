// PageScrollArea: a horizontal scroll area that rests on whole pages of its grid-laid content. A drag
// ends on the page nearest the content, or turns one page when the finger flicked (5 pixels or more in
// the last frame) without getting past half a page. Page turns glide over `duration` seconds of real
// time per page width; optional previous/next buttons turn pages and hide at the ends; listeners hear
// the page reached.
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Registry.h"
#include "engine/gui/ScrollRect.h"

#include <functional>
#include <vector>

namespace Engine {
class Button;
}

namespace MyLib {

// Listeners take the page index reached.
class PageChangedEvent {
public:
    void AddListener(std::function<void(int)> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke(int page) const {
        for (const auto& f : listeners) f(page);
    }
    size_t ListenerCount() const { return listeners.size(); }

private:
    std::vector<std::function<void(int)>> listeners;
};

class PageScrollArea : public Engine::ScrollRect, public Engine::IPointerDownHandler {
public:
    // --- configured ---
    float duration = 0.2f;  // real seconds per page width
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> nextButton;

    // A drag's last movement of at least this many pixels turns a page.
    static constexpr float FlickPixels = 5.0f;

    PageChangedEvent& OnPageChanged() { return onPageChanged; }
    void ChangePage(int pageIndex);
    void ImmediateChangePage(int pageIndex);

    float PageWidth() const { return pageWidth; }
    int PrevPageIndex() const { return prevPageIndex; }
    int PrevPageIndexLate() const { return prevPageIndexLate; }
    bool IsTurning() const { return pageTimer.IsRunning(); }
    // The page a drag ending at content x (canvas units) with last movement dx (pixels) goes to.
    int PageAfterDrag(float contentX, float dx) const;

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    int MaxPage() const;
    void ShowButtons(int pageIndex);
    float ContentX() const;
    void SetContentX(float x);

    PageChangedEvent onPageChanged;
    float pageWidth = 0;  // canvas units
    int prevPageIndex = 0;
    int prevPageIndexLate = 0;
    TimerHandle pageTimer;
};

}  // namespace MyLib
