/*
 * Registers the whole-number counting text, with the toolkit text's registration inherited.
 */
#include "ui/TextWithCountUpInt.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MyLib::TextWithCountUpInt, "TextWithCountUpInt") { t.Inherit<Engine::Text>(); }
