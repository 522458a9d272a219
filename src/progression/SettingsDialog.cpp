/*
 * Connects the settings controls to the managers that hold the values and keeps no copy of its
 * own. Setup has to run first to install the callbacks. Each opening then reads the current values
 * into the controls, and after that data flows the other way, from a control through its callback
 * to a manager. Sliders act in two stages, a live change and a save on commit, whereas switches
 * save on each change. Controls that are not set are skipped.
 */
#include "progression/SettingsDialog.h"

#include "device/ResolutionAdjustment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "ui/AnimationButton.h"
#include "ui/Slider.h"
#include "ui/ToggleSwitch.h"

namespace Project::Game {

using MyLib::SoundManager;
using MyLib::SoundType;
using MyLib::VibrationManager;

void SettingsDialog::Setup(Engine::EventSystem* eventSystem) {
    Init(eventSystem);
    // A volume change is heard at once; the switch keeps the channel silent while it is off.
    auto live = [](SoundType type) {
        // type is captured by value because the returned callback outlives this call. The manager
        // is looked up at each change, so it need not exist yet when Setup runs.
        return [type](float v) {
            if (auto* s = SoundManager::Instance()) {
                s->ChangeVolume(type, v);
                s->UpdateMute();
            }
        };
    };
    if (_bgmSlider) {
        _bgmSlider->onValueChanged = live(SoundType::BGM);
        _bgmSlider->onValueCommitted = [](float v) {
            if (auto* s = SoundManager::Instance()) {
                s->SaveVolumeBGM(v);
                s->UpdateMute();
            }
        };
    }
    if (_seSlider) {
        _seSlider->onValueChanged = live(SoundType::SE);
        _seSlider->onValueCommitted = [](float v) {
            if (auto* s = SoundManager::Instance()) s->SaveVolumeSE(v);
        };
    }
    if (_bgmSwitch) {
        _bgmSwitch->Init(nullptr);
        _bgmSwitch->onValueChanged = [](bool on) {
            if (auto* s = SoundManager::Instance()) s->SaveEnabledBGM(on);
        };
    }
    if (_seSwitch) {
        _seSwitch->Init(nullptr);
        _seSwitch->onValueChanged = [](bool on) {
            if (auto* s = SoundManager::Instance()) s->SaveEnabledSE(on);
        };
    }
    if (_vibrationSwitch) {
        _vibrationSwitch->Init(nullptr);
        _vibrationSwitch->onValueChanged = [](bool on) {
            if (auto* v = VibrationManager::Instance()) v->SaveEnable(on);
        };
    }
    if (_fullResolutionSwitch) {
        _fullResolutionSwitch->Init(nullptr);
        _fullResolutionSwitch->onValueChanged = [](bool on) { MyLib::ResolutionAdjustment::SetKeepFullResolution(on); };
    }
    // The button holds a checked reference instead of a bare this, so a tap after the dialog is
    // gone does nothing.
    Engine::Ref<SettingsDialog> self = this;
    if (_closeButton) _closeButton->Init([self] {
        if (self) self->Close();
    });
}

// The WithoutNotify setters keep this refresh one-way: the callbacks from Setup would otherwise
// write the displayed values straight back to the managers.
void SettingsDialog::ShowCurrentValues() {
    if (auto* s = SoundManager::Instance()) {
        if (_bgmSlider) _bgmSlider->SetValueWithoutNotify(s->GetVolume(SoundType::BGM));
        if (_seSlider) _seSlider->SetValueWithoutNotify(s->GetVolume(SoundType::SE));
        if (_bgmSwitch) _bgmSwitch->SetIsOnWithoutNotify(s->IsEnabled(SoundType::BGM));
        if (_seSwitch) _seSwitch->SetIsOnWithoutNotify(s->IsEnabled(SoundType::SE));
    }
    if (auto* v = VibrationManager::Instance(); v && _vibrationSwitch) _vibrationSwitch->SetIsOnWithoutNotify(v->IsEnable());
    if (_fullResolutionSwitch) _fullResolutionSwitch->SetIsOnWithoutNotify(MyLib::ResolutionAdjustment::KeepsFullResolution());
}

void SettingsDialog::Open() {
    // A repeated call leaves an open dialog alone and does not reset controls in use. The values
    // are loaded before the base class opens it, so it does not appear with old ones.
    if (IsShown()) return;
    ShowCurrentValues();
    AnimationDialog::Open();
}

bool SettingsDialog::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::SettingsDialog, "SettingsDialog") {
    using D = Project::Game::SettingsDialog;
    t.Inherit<MyLib::AnimationDialog>();
    t.Field("_bgmSlider", &D::_bgmSlider);
    t.Field("_bgmSwitch", &D::_bgmSwitch);
    t.Field("_seSlider", &D::_seSlider);
    t.Field("_seSwitch", &D::_seSwitch);
    t.Field("_vibrationSwitch", &D::_vibrationSwitch);
    t.Field("_fullResolutionSwitch", &D::_fullResolutionSwitch);
    t.Field("_closeButton", &D::_closeButton);
}
