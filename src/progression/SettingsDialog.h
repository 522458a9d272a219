// SettingsDialog: the player's settings, from the title screen and from the pause dialog: music and
// sound-effect volume sliders with their on/off switches, the vibration switch and the full-resolution
// switch (on: the game always renders at the screen's full size; off: it lowers the rendering size on a
// slow device). Every change is
// heard (or felt) at once and saved at once in the settings file, through the sound manager and the
// vibration manager that own these values; a slider saves when the finger lifts.
#pragma once
#include "ui/AnimationDialog.h"

namespace MyLib {
class AnimationButton;
class Slider;
class ToggleSwitch;
}  // namespace MyLib

namespace Project::Game {

class SettingsDialog : public MyLib::AnimationDialog {
public:
    // --- configured ---
    Engine::Ref<MyLib::Slider> _bgmSlider;
    Engine::Ref<MyLib::ToggleSwitch> _bgmSwitch;
    Engine::Ref<MyLib::Slider> _seSlider;
    Engine::Ref<MyLib::ToggleSwitch> _seSwitch;
    Engine::Ref<MyLib::ToggleSwitch> _vibrationSwitch;
    Engine::Ref<MyLib::ToggleSwitch> _fullResolutionSwitch;
    Engine::Ref<MyLib::AnimationButton> _closeButton;

    // Wires the controls to the settings and hides the dialog.
    void Setup(Engine::EventSystem* eventSystem);
    // Shows the dialog with the values now in force.
    void Open() override;
    bool IsShown() const;

private:
    void ShowCurrentValues();
};

}  // namespace Project::Game
