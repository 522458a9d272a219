/*
 * Runs the skin dialog as a scene of its own. OpenDialog leaves the callback and the input
 * dispatcher in statics, disables the dispatcher and loads the scene; Start picks them up, sets up
 * the preview and opens. Choosing a skin swaps the car that a separate camera draws into a
 * texture. Closing returns the car to the opener at once and unloads the scene when the close has
 * completed.
 */
#include "progression/SkinDialog.h"

#include "car/Car.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "common/TransitionManager.h"
#include "persistence/GameDataManager.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/SkinManager.h"
#include "progression/SkinView.h"
#include "progression/UiManager.h"
#include "ui/AnimationButton.h"
#include "ui/CounterText.h"

namespace Project::Game {

namespace {
// The dispatcher the HUD's tap went through; the dialog blocks and restores this one.
Engine::Ref<Engine::EventSystem>& OpeningDispatcher() {
    static Engine::Ref<Engine::EventSystem> dispatcher;
    return dispatcher;
}
}  // namespace

// Static because the callback is stored before the dialog component exists; the next OpenDialog
// replaces it.
SkinDialog::ChangedSkinAction& SkinDialog::OnChangedSkin() {
    static ChangedSkinAction action;
    return action;
}

void SkinDialog::OpenDialog(ChangedSkinAction onChangedSkin) {
    OnChangedSkin() = std::move(onChangedSkin);
    Engine::EventSystem* events = HudLinks::UiInput();
    OpeningDispatcher() = events;
    // Disabled before the load is requested, so that no further tap gets through while the scene
    // comes in.
    if (events) events->setEnabled(false);
    if (auto* transition = Common::TransitionManager::Instance())
        transition->LoadSceneAdditive(GameScenes::SkinDialog, SceneType::Default);
    else
        Engine::Log::Error("SkinDialog: no TransitionManager to load the dialog scene");
}

// Sets the layer object by object down the whole tree; a negative layer changes nothing.
void SkinDialog::SetLayerRecursively(Engine::GameObject* go, int layer) {
    if (!go || layer < 0) return;
    go->layer = layer;
    for (int i = 0; i < go->transform().childCount(); ++i) SetLayerRecursively(go->transform().GetChild(i)->gameObject(), layer);
}

void SkinDialog::Start() {
    Engine::EventSystem* events = OpeningDispatcher().get();
    // Covers a start without OpenDialog, or a dispatcher that has gone since.
    if (!events) events = HudLinks::UiInput();
    Init(events);
    if (events) {
        // The dispatcher is shared with the rest of the UI, so its own threshold is kept here and
        // put back when the dialog has closed.
        _originalDragThreshold = events->pixelDragThreshold;
        events->pixelDragThreshold = DragThreshold;
    }
    Engine::Ref<SkinDialog> self = this;
    if (_closeButton)
        _closeButton->Init([self] {
            if (self) self->OnClickCloseButton();
        });
    SetOnCompleteClose([self] {
        if (!self) return;
        // Restored before the unload, while the dialog holding the saved threshold still exists.
        if (auto* es = self->EventSystem()) es->pixelDragThreshold = self->_originalDragThreshold;
        if (auto* transition = Common::TransitionManager::Instance()) transition->UnloadScene(GameScenes::SkinDialog);
    });
    if (_modelCamera && _modelImage) {
        // The camera draws into this texture and the image shows the same one, so both must be
        // present for a preview.
        modelTexture = std::make_shared<Engine::RenderTexture>(static_cast<int>(_modelTextureSize.x), static_cast<int>(_modelTextureSize.y));
        _modelCamera->targetTexture = modelTexture;
        _modelImage->renderTexture = modelTexture;
    }
    // Remembers the skin in use at opening; HandBackCar compares against it to decide on saving.
    _skinId = GameDataManager::GameData().skinId;
    if (const SkinMasterData* row = HudLinks::MasterData().Skin().GetData(_skinId)) OnUpdateModel(*row);
    if (_skinView)
        _skinView->Init([self](const SkinMasterData& row) {
            if (self) self->OnUpdateModel(row);
        });
    if (_coinCounter) {
        const UiManager* ui = HudLinks::Ui();
        const MyLib::CounterText* hud = ui ? ui->CoinCounter() : nullptr;
        // Starts from the number the HUD is showing, not the stored total, so the two counters
        // agree even while the HUD is still counting.
        _coinCounter->Init(hud ? hud->AnimeValue() : GameDataManager::GameData().coin, 0, 999999999);
    }
    Open();
}

void SkinDialog::Update() {
    AnimationDialog::Update();
    if (!_coinCounter) return;
    // Copies the HUD's animated number on each update, so this counter follows its count instead
    // of running another.
    if (const UiManager* ui = HudLinks::Ui())
        if (const MyLib::CounterText* hud = ui->CoinCounter()) _coinCounter->SetValue(hud->AnimeValue());
}

void SkinDialog::OnUpdateModel(const SkinMasterData& row) {
    // The old car is hidden before the new one is fetched; if both are the same car, it is shown
    // again at the end. When no car is found, the preview stays empty.
    if (_currentCar) _currentCar->gameObject()->SetActive(false);
    SkinManager* skins = HudLinks::Skin();
    _currentCar = skins ? skins->GetSkin(row.Id()) : nullptr;
    Car* car = _currentCar.get();
    if (!car) return;
    car->SetSkinDialogModel();
    car->transform().SetParent(_modelParent ? &_modelParent->transform() : nullptr, false);
    SetLayerRecursively(car->gameObject(), Engine::Layers::NameToLayer("RenderTexture"));
    // Clears whatever local pose the car brought along, so it stands exactly at the preview
    // parent.
    car->transform().setLocalPosition({0, 0, 0});
    car->transform().setLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    // Shown last, once parent, layer and pose are set, so it does not appear at its old place.
    car->gameObject()->SetActive(true);
}

void SkinDialog::HandBackCar() {
    // Saves when the skin differs from the one at opening: going from 3 to 5 and back to 3 saves
    // nothing here.
    if (GameDataManager::GameData().skinId != _skinId) GameDataManager::SaveGameData();
    Car* car = _currentCar.get();
    if (car) {
        // Undoes the preview state before the opener gets the car, since the layer set for the
        // preview would otherwise stay on it.
        car->Reset();
        SetLayerRecursively(car->gameObject(), Engine::Layers::NameToLayer("Car"));
    }
    // The car may be null when no model was found, so the callback has to accept that. The HUD is
    // told afterwards, when the opener has already dealt with the change.
    if (OnChangedSkin()) OnChangedSkin()(car);
    if (UiManager* ui = HudLinks::Ui()) ui->OnCloseSkinDialog();
}

void SkinDialog::Close(bool isPressedBackKey) {
    // The close button and the back key can both arrive here; the flag makes the hand-back run
    // once. It is not cleared in this code, which suits a dialog whose scene is unloaded after
    // closing.
    if (closing) return;
    closing = true;
    HandBackCar();
    AnimationDialog::Close(isPressedBackKey);
}

void SkinDialog::OnClickCloseButton() { Close(false); }

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SkinDialog, "SkinDialog") {
    using D = Project::Game::SkinDialog;
    t.Inherit<MyLib::AnimationDialog>();
    t.Field("_closeButton", &D::_closeButton);
    t.Field("_modelParent", &D::_modelParent);
    t.Field("_skinView", &D::_skinView);
    t.Field("_coinCounter", &D::_coinCounter);
    t.Field("_modelCamera", &D::_modelCamera);
    t.Field("_modelImage", &D::_modelImage);
    t.Field("_modelTextureSize", &D::_modelTextureSize);
}
