// TextWithCountUpFloat: a toolkit text that counts fractional numbers through a format; the count
// shows the intermediate fractions frame by frame and ends on the exact target.
#pragma once
#include "engine/gui/Text.h"
#include "ui/TextWithCountUpBase.h"

namespace MyLib {

class TextWithCountUpFloat : public TextWithCountUpBase<Engine::Text, float> {};

}  // namespace MyLib
