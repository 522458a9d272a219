/*
 * Lays out a centred row of pooled dots and colours them by page. Init rebuilds the row and
 * collects the images; SetPage then recolours them, blending two neighbours while the page value
 * is fractional.
 */
#include "progression/PageIcons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "stage/ObjectPool.h"

#include <algorithm>
#include <cmath>

namespace Project::Game {

const Engine::Color PageIcons::OnColor{1, 1, 1, 1};
const Engine::Color PageIcons::OffColor{79 / 255.0f, 125 / 255.0f, 158 / 255.0f, 1};

void PageIcons::Init(int pageCount) {
    // Old references are dropped along with the pool's dots, so a repeated Init starts from an
    // empty row.
    _icons.clear();
    if (_iconPool) _iconPool->Clear(-1);
    if (pageCount <= 0 || !_iconPool) {
        SetPage(0);
        gameObject()->SetActive(false);
        return;
    }
    for (int i = 0; i < pageCount; ++i) {
        Engine::GameObject* dot = _iconPool->Rental(-1, nullptr);
        if (!dot) continue;
        // Centres the row on 0: three pages give x = -70, 0 and 70.
        const float x = (1 - pageCount) * 0.5f * IconSpace + static_cast<float>(i) * IconSpace;
        if (auto* rt = dot->GetComponent<Engine::RectTransform>()) rt->SetAnchoredPosition({x, 0});
        else dot->transform().setLocalPosition({x, 0, 0});
        _icons.emplace_back(dot->GetComponent<Engine::Image>());
    }
    SetPage(0);
    // A single page leaves nothing to choose between, so the row is hidden.
    if (pageCount == 1) gameObject()->SetActive(false);
}

static Engine::Color MixColor(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void PageIcons::SetPage(float value) {
    const float t = std::clamp(value - std::floor(value), 0.0f, 1.0f);
    // Floor, not truncation, keeps values below 0 right: -0.5 gives p = -1 and t = 0.5, so dot 0
    // is half lit. At 1.25, dot 1 is a quarter of the way to OffColor and dot 2 a quarter of the
    // way to OnColor.
    const int p = static_cast<int>(std::floor(value));
    for (size_t i = 0; i < _icons.size(); ++i) {
        Engine::Image* dot = _icons[i].get();
        if (!dot) continue;
        const int k = static_cast<int>(i);
        if (k == p) dot->color = MixColor(OnColor, OffColor, t);
        else if (k == p + 1) dot->color = MixColor(OffColor, OnColor, t);
        else dot->color = OffColor;
    }
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::PageIcons, "PageIcons") { t.Field("_iconPool", &Project::Game::PageIcons::_iconPool); }
