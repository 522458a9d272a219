// HudPreview: drives the HUD without a stage, for looking at it (the HudPreview scene, screenshots):
// wires the HUD as the game container would, shows the stage number and a progress, and opens the
// success panel after a while. Not part of the game scene.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"

namespace Project::Game {

class UiManager;

class HudPreview : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<UiManager> ui;
    Engine::Ref<Engine::Text> stageText;
    Engine::Ref<Engine::Image> progressImage;
    float progress = 0.35f;           // fill of the progress bar, 0 … 1
    int stage = 3;                    // stage number shown (and put in the player data)
    int coin = 180;                   // coins put in the player data
    int skinProgress = 80;            // gauge points put in the player data
    float startAfter = -1;            // seconds of game time until play starts; below 0: never
    float openResultAfter = -1;       // seconds of game time until the success panel opens; below 0: never
    float tapNextAfter = -1;          // seconds of game time until the panel's button is tapped; below 0: never

    void Start() override;

private:
    void Wire();
};

}  // namespace Project::Game
