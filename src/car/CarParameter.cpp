/*
 * Binds the car's tuning fields to the key names under which a data asset sets them.
 */
#include "car/CarParameter.h"

#include "engine/core/Registry.h"

using Project::Game::CarParameter;

REGISTER_DATA(CarParameter, "CarParameter") {
    t.Field("_slowAreaTimeScale", &CarParameter::_slowAreaTimeScale);
    t.Field("_slowAreaDisableDuration", &CarParameter::_slowAreaDisableDuration);
    t.Field("_powerUpMaxAngle", &CarParameter::_powerUpMaxAngle);
}
