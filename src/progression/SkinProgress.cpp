/*
 * Runs the gauge that gives the player a skin when it is full. Initialize picks the target and its
 * picture and sets canOpen only when both exist, so it has to come first. CreditClear changes the
 * player's data and records the points before and after; Open animates between those two numbers
 * rather than reading data that may already be reset. A click on either choice button ends in
 * _onNextStage, which Open calls directly when there is no gauge to show.
 */
#include "progression/SkinProgress.h"

#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "persistence/GameDataManager.h"
#include "progression/GameResultSuccess.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/PercentText.h"
#include "progression/SkinManager.h"
#include "progression/SkinNames.h"
#include "ui/AnimationButton.h"

#include <algorithm>
#include <vector>

namespace Project::Game {

void SkinProgress::Initialize(MyLib::Action onNextStage) {
    _onNextStage = onNextStage ? std::move(onNextStage) : MyLib::ActionExtensions::EmptyAction;
    gameObject()->SetActive(false);
    canOpen = false;
    _masterData.reset();

    // The next skin to win (rows are in id order): the gauge goes on giving skins until all are won.
    const GameData& data = GameDataManager::GameData();
    _masterData = NextTarget(HudLinks::MasterData().Skin().GetAllData(), [&](int32_t id) { return data.HasSkin(id); });
    if (!_masterData) return;

    SkinManager* skins = HudLinks::Skin();
    std::shared_ptr<Engine::Sprite> picture = DrawnPart(skins ? skins->GetSkinGaugeSprite(*_masterData) : nullptr);
    if (!picture) return;

    for (Engine::Image* image : {_skinGaugeBgImage.get(), _skinGaugeFillImage.get()}) {
        if (!image) continue;
        image->sprite = picture;
        FitToPicture(*image);
    }
    if (_backLight) _backLight->gameObject()->SetActive(false);
    if (_newCarText) _newCarText->gameObject()->SetActive(false);
    if (_nextCaption) _nextCaption->SetActive(true);
    if (_changeButton) {
        _changeButton->Init([this] { OnClickChangeButton(); }, false);
        _changeButton->gameObject()->SetActive(false);
    }
    if (_keepButton) {
        _keepButton->Init([this] { OnClickKeepButton(); }, false);
        _keepButton->gameObject()->SetActive(false);
    }
    canOpen = true;
}

void SkinProgress::CreditClear() {
    if (!canOpen || credited) return;
    credited = true;
    GameData& data = GameDataManager::GameData();
    // Both totals are copied before the reset to 0 below. With 80 points and 20 added they are 80
    // and 100: the skin is given, the stored gauge returns to 0, and Open still fills from 0.8 to
    // 1.
    creditedBefore = data.skinProgress;
    if (GameResultSuccess::madeStage.empty()) data.AddSkinProgress(AddPercentValue);
    creditedAfter = data.skinProgress;
    Engine::EventLog::Emit("skin_gauge", {{"before", creditedBefore}, {"after", creditedAfter}});
    isGetSkin = creditedAfter >= 100;
    if (isGetSkin) {
        data.AddSkin(_masterData->Id());  // owned from now on, and marked new
        data.SetSkinProgress(0);
    }
}

void SkinProgress::Open(MyLib::Action onShowClimbButton) {
    if (!canOpen) {
        _onNextStage();
        return;
    }
    CreditClear();
    const int32_t before = creditedBefore;
    const int32_t after = creditedAfter;

    if (_percentCounter) {
        _percentCounter->Init(before, 0, 100);
        _percentCounter->AddValueWithAnime(AddPercentValue, AddPercentDuration);
    }

    Engine::Tweens::Kill(fillAnimation);
    if (_skinGaugeFillImage) _skinGaugeFillImage->fillAmount = before / 100.0f;
    Engine::TweenSettings settings;
    settings.ease = Engine::Ease::Linear;
    // Waits for the fill to arrive, so the glow and the name do not give the win away early. The
    // caller's action follows whether a skin was won or not.
    settings.onComplete = [this, onShowClimbButton = std::move(onShowClimbButton)] {
        if (isGetSkin) {
            ShowBackLight();
            if (_percentCounter) _percentCounter->SetTextColor(kWonPercentColor);
            if (_newCarText && _masterData) {
                _newCarText->text = "NEW CAR: " + SkinNames::Get(_masterData->TemplateName()) + "!";
                _newCarText->gameObject()->SetActive(true);
                if (_nextCaption) _nextCaption->SetActive(false);
            }
        }
        if (onShowClimbButton) onShowClimbButton();
    };
    fillAnimation = Engine::Tweens::To(
        gameObject(), before / 100.0f, after / 100.0f, AddPercentDuration,
        [this](float f) {
            if (_skinGaugeFillImage) _skinGaugeFillImage->fillAmount = f;
        },
        std::move(settings));

    gameObject()->SetActive(true);
}

// Finds the bounding box of the pixels with non-zero alpha, held in the top 8 bits of each pixel,
// and returns a copy of the sprite cut to it. In rect, z is the width and w the height. The sprite
// passed in is not changed.
std::shared_ptr<Engine::Sprite> SkinProgress::DrawnPart(const std::shared_ptr<Engine::Sprite>& picture) {
    if (!picture || !picture->texture) return picture;
    const Engine::Texture2D& texture = *picture->texture;
    // Clamping to the texture keeps the pixel index inside the array when the sprite's rectangle
    // reaches over an edge.
    const int x0 = std::max(0, static_cast<int>(picture->rect.x));
    const int y0 = std::max(0, static_cast<int>(picture->rect.y));
    const int x1 = std::min(texture.width(), static_cast<int>(picture->rect.x + picture->rect.z));
    const int y1 = std::min(texture.height(), static_cast<int>(picture->rect.y + picture->rect.w));
    // The box starts inside out, so the first drawn pixel sets all four sides. For columns 0 to
    // 99, left starts at 100 and right at -1; with no drawn pixel right stays below left, which
    // the test after the loop detects.
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    const std::vector<uint32_t>& pixels = texture.pixels();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(texture.width()) + static_cast<size_t>(x)] >> 24) == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < left) return picture;  // all clear: nothing to cut to
    auto part = std::make_shared<Engine::Sprite>(*picture);
    // Both edges belong to the box, hence the + 1: columns 10 to 49 make a width of 40.
    part->rect = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                  static_cast<float>(bottom - top + 1)};
    return part;
}

void SkinProgress::FitToPicture(Engine::Image& image) {
    auto* rect = image.gameObject()->GetComponent<Engine::RectTransform>();
    if (!rect || !image.sprite || image.sprite->rect.z <= 0 || image.sprite->rect.w <= 0) return;
    const Engine::Rect box = rect->parentRect();
    if (box.width <= 0 || box.height <= 0) return;
    const float aspect = image.sprite->rect.z / image.sprite->rect.w;
    // The side that runs out first sets the size. In a 300 by 200 box (1.5) a square picture gets
    // 200 by 200, while one of aspect 4 gets 300 by 75.
    const Engine::Vector2 size = box.width / box.height > aspect ? Engine::Vector2(box.height * aspect, box.height)
                                                                 : Engine::Vector2(box.width, box.width / aspect);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(size);
}

void SkinProgress::ShowBackLight() {
    if (!_backLight) return;
    Engine::Image* glow = _backLight.get();
    const Engine::Color full = glow->color;
    Engine::Color clear = full;
    clear.a = 0;
    // Made clear before the object is activated, so the glow does not flash at full strength; the
    // colour it had becomes the end of the fade.
    glow->color = clear;
    glow->gameObject()->SetActive(true);
    Engine::Ref<Engine::Image> ref = glow;
    Engine::Tweens::ToColor(glow->gameObject(), clear, full, BackLightDuration, [ref](const Engine::Color& c) {
        if (ref) ref->color = c;
    });
}

// Open does not call this: the buttons stay hidden from Initialize on until the caller offers the
// choice.
void SkinProgress::ShowSkinGetButton() {
    if (_changeButton) _changeButton->gameObject()->SetActive(true);
    if (_keepButton) _keepButton->gameObject()->SetActive(true);
}

void SkinProgress::DisableButtons() {
    if (_changeButton) _changeButton->SetEnable(false);
    if (_keepButton) _keepButton->SetEnable(false);
}

void SkinProgress::OnClickChangeButton() {
    // Disabled first, so that a second tap on either button does not start the next stage twice.
    DisableButtons();
    if (_masterData) {
        // The clear itself was saved at the goal; taking the new car into use is saved here.
        GameDataManager::GameData().ChangeSkin(_masterData->Id());
        GameDataManager::SaveGameData();
    }
    _onNextStage();
}

// No data changes here: CreditClear has already added the skin to the player's, and the car in use
// stays.
void SkinProgress::OnClickKeepButton() {
    DisableButtons();
    _onNextStage();
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinProgress, "SkinProgress") {
    using S = Project::Game::SkinProgress;
    t.Field("_changeButton", &S::_changeButton);
    t.Field("_keepButton", &S::_keepButton);
    t.Field("_skinGaugeBgImage", &S::_skinGaugeBgImage);
    t.Field("_skinGaugeFillImage", &S::_skinGaugeFillImage);
    t.Field("_percentCounter", &S::_percentCounter);
    t.Field("_backLight", &S::_backLight);
    t.Field("_newCarText", &S::_newCarText);
    t.Field("_nextCaption", &S::_nextCaption);
}
