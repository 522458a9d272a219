// CarParameter: the tuning asset shared by every car (a data asset file): the time scale and the
// disable delay of slow areas, and the slope angle that gives the full power-up push.
#pragma once

namespace Project::Game {

class CarParameter {
public:
    // Global time scale while the car is inside a slow area.
    float SlowAreaTimeScale() const { return _slowAreaTimeScale; }
    // Seconds of real time without ground contact inside a slow area after which the area is used up.
    float SlowAreaDisableDuration() const { return _slowAreaDisableDuration; }
    // Slope angle in degrees at which the power-up push reaches the car's full power.
    float PowerUpMaxAngle() const { return _powerUpMaxAngle; }

    float _slowAreaTimeScale = 1.0f;
    float _slowAreaDisableDuration = 1.0f;  // seconds of real time
    float _powerUpMaxAngle = 1.0f;          // degrees
};

}  // namespace Project::Game
