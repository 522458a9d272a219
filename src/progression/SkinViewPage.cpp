/*
 * Fills the page in two steps that must run in order. Init instantiates one item per grid cell and
 * keeps them in _items, row by row; SetData then reuses those items for whatever rows it is given,
 * so before Init it has nothing to fill. Init appends, so it is meant to run once per page.
 */
#include "progression/SkinViewPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/gui/RectTransform.h"
#include "persistence/GameDataManager.h"
#include "progression/SkinIconAtlas.h"

#include <stdexcept>

namespace Project::Game {

void SkinViewPage::Init(int column, int row, SkinIconAtlas* atlas, SkinViewItem::ClickAction onClick) {
    _skinIconAtlas = atlas;
    for (int i = 0; i < row; ++i)
        for (int j = 0; j < column; ++j) {
            Engine::GameObject* obj = Engine::TemplateLoader::Instantiate(_itemTemplate.address, &transform());
            SkinViewItem* item = obj ? obj->GetComponent<SkinViewItem>() : nullptr;
            if (!item)
                throw std::runtime_error(gameObject()->Path() + ": item template \"" + _itemTemplate.address +
                                         "\" does not make a SkinViewItem");
            _items.emplace_back(item);
            // The column and row offsets centre a grid of three by three: with 250 units of
            // spacing the first cell lands at (-250, 250), the middle one at (0, 0) and the ninth
            // at (250, -250).
            const Engine::Vector2 p{ItemSpace.x * static_cast<float>(j) - ItemSpace.x, ItemSpace.y - ItemSpace.y * static_cast<float>(i)};
            if (auto* rt = obj->GetComponent<Engine::RectTransform>()) rt->SetAnchoredPosition(p);
            else obj->transform().setLocalPosition({p.x, p.y, 0});
            item->Init(onClick);
        }
}

void SkinViewPage::SetData(const std::vector<const SkinMasterData*>& rows) {
    const GameData& data = GameDataManager::GameData();
    for (size_t k = 0; k < _items.size(); ++k) {
        SkinViewItem* item = _items[k].get();
        if (!item) continue;
        // A null entry hides its cell just as a missing one does, without shifting the rows behind
        // it.
        if (k < rows.size() && rows[k]) {
            const SkinMasterData& row = *rows[k];
            auto icon = _skinIconAtlas ? _skinIconAtlas->GetSprite(row.TemplateName()) : nullptr;
            item->gameObject()->SetActive(true);
            item->SetData(row, icon, data.HasSkin(row.Id()), data.skinId == row.Id());
        } else {
            item->gameObject()->SetActive(false);
        }
    }
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinViewPage, "SkinViewPage") {
    t.Field("_itemTemplate", &Project::Game::SkinViewPage::_itemTemplate);
}
