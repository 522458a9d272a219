// SkinViewPage: one page of the skin grid: nine items, three rows of three centred on the page, the
// first row on top. Filled with up to nine skin rows; the items beyond the rows are hidden.
#pragma once
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "progression/SkinViewItem.h"

#include <vector>

namespace Project::Game {

class SkinIconAtlas;

class SkinViewPage : public Engine::Component {
public:
    static inline Engine::Vector2 ItemSpace{250, 250};  // canvas units between neighbouring items

    // --- configured ---
    Engine::AssetReference _itemTemplate;

    void Init(int column, int row, SkinIconAtlas* atlas, SkinViewItem::ClickAction onClick);
    void SetData(const std::vector<const SkinMasterData*>& rows);
    const std::vector<Engine::Ref<SkinViewItem>>& Items() const { return _items; }

private:
    std::vector<Engine::Ref<SkinViewItem>> _items;
    SkinIconAtlas* _skinIconAtlas = nullptr;
};

}  // namespace Project::Game
