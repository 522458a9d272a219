/*
 * Registers the world-space whole-number text, inheriting the text renderer's registration and
 * adding no fields.
 */
#include "ui/MeshTextWithCountUpInt.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MyLib::MeshTextWithCountUpInt, "MeshTextWithCountUpInt") { t.Inherit<Engine::TextRenderer>(); }
