// MeshTextWithCountUpInt: the whole-number count-up over a text placed in the world (floating labels
// over the stage rather than on the canvas).
#pragma once
#include "engine/render/TextRenderer.h"
#include "ui/TextWithCountUpBase.h"

namespace MyLib {

class MeshTextWithCountUpInt : public TextWithCountUpBase<Engine::TextRenderer, int32_t> {};

}  // namespace MyLib
