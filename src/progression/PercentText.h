// PercentText: a counting number written as a whole percentage ("40%"); the skin gauge's label.
#pragma once
#include "ui/CounterText.h"

namespace Project::Game {

class PercentText : public MyLib::CounterText {
public:
    void SetText(int32_t value) override;
};

}  // namespace Project::Game
