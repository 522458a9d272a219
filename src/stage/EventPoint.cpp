/*
 * Registers the component with its event type as the configurable field.
 */
#include "stage/EventPoint.h"

#include "engine/core/Registry.h"

using Project::Game::EventPoint;

REGISTER_COMPONENT(EventPoint, "EventPoint") { t.Field("_eventType", &EventPoint::_eventType); }
