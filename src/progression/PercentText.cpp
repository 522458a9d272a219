/*
 * Writes the counter's value as whole digits and a percent sign; without a label it does nothing.
 */
#include "progression/PercentText.h"

#include "engine/core/Registry.h"

#include <string>

namespace Project::Game {

void PercentText::SetText(int32_t value) {
    if (auto* t = CountText()) t->text = std::to_string(value) + "%";
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::PercentText, "PercentText") { t.Inherit<MyLib::CounterText>(); }
