// RichTextWithCountUpInt: the whole-number count-up over the rich text element of the UI (the one the
// coin and price labels use).
#pragma once
#include "engine/gui/Text.h"
#include "ui/TextWithCountUpBase.h"

namespace MyLib {

class RichTextWithCountUpInt : public TextWithCountUpBase<Engine::Text, int32_t> {};

}  // namespace MyLib
