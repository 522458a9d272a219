/*
 * Registers the fractional counting text, with the toolkit text's registration inherited.
 */
#include "ui/TextWithCountUpFloat.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MyLib::TextWithCountUpFloat, "TextWithCountUpFloat") { t.Inherit<Engine::Text>(); }
