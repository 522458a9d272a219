/*
 * Binds both tuning values to the names under which a data asset sets them.
 */
#include "flow/GameParameter.h"

#include "engine/core/Registry.h"

using Project::Game::GameParameter;

REGISTER_DATA(GameParameter, "GameParameter") {
    t.Field("_tutorialStage", &GameParameter::_tutorialStage);
    t.Field("_drawVibrationInterval", &GameParameter::_drawVibrationInterval);
}
