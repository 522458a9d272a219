/*
 * Registers the UI whole-number text, inheriting the text element's registration and adding no
 * fields.
 */
#include "ui/RichTextWithCountUpInt.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MyLib::RichTextWithCountUpInt, "RichTextWithCountUpInt") { t.Inherit<Engine::Text>(); }
