// GameParameter: the tuning asset of the game scene, set by the designers (a data asset file).
#pragma once

namespace Project::Game {

class GameParameter {
public:
    // Stage number on which the drawing tutorial is created.
    int TutorialStage() const { return _tutorialStage; }
    // Seconds of real time between two vibration pulses while a stroke keeps growing.
    float DrawVibrationInterval() const { return _drawVibrationInterval; }

    int _tutorialStage = 1;
    float _drawVibrationInterval = 1.0f;
};

}  // namespace Project::Game
