// TextWithCountUpInt: a toolkit text that counts whole numbers up or down through a format.
#pragma once
#include "engine/gui/Text.h"
#include "ui/TextWithCountUpBase.h"

namespace MyLib {

class TextWithCountUpInt : public TextWithCountUpBase<Engine::Text, int32_t> {};

}  // namespace MyLib
