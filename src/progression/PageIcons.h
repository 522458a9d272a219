// PageIcons: the row of page dots under the skin grid. Dots come from a pool; the current page's dot
// is lit, and while the grid scrolls between two pages the light slides from one dot to the next.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class Image;
}
namespace MyLib {
class ObjectPool;
}

namespace Project::Game {

class PageIcons : public Engine::Component {
public:
    static constexpr float IconSpace = 70.0f;  // canvas units between dots
    static const Engine::Color OnColor;
    static const Engine::Color OffColor;

    // --- configured ---
    Engine::Ref<MyLib::ObjectPool> _iconPool;

    void Init(int pageCount);
    // value: the page shown, fractional while between pages.
    void SetPage(float value);
    const std::vector<Engine::Ref<Engine::Image>>& Icons() const { return _icons; }

private:
    std::vector<Engine::Ref<Engine::Image>> _icons;
};

}  // namespace Project::Game
