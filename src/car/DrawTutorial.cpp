/*
 * Shows or hides the hint by switching its whole object active or inactive, so IsOpen can read the
 * object's state without a flag, and the stroke restarts from OnEnable rather than from Open.
 */
#include "car/DrawTutorial.h"

#include "engine/core/Registry.h"

namespace Project::Game {

void DrawTutorial::Init() { Close(); }

void DrawTutorial::Open() { gameObject()->SetActive(true); }

void DrawTutorial::Close() { gameObject()->SetActive(false); }

void DrawTutorial::ClearTrails() {
    // Empty entries in the configured list are skipped.
    for (auto& t : _trails)
        if (t) t->Clear();
}

void DrawTutorial::OnEnable() {
    // Each opening starts the stroke from the beginning, without the last opening's trail.
    ClearTrails();
    if (_animationMachine) _animationMachine->Play("Draw");
}

}  // namespace Project::Game

using Project::Game::DrawTutorial;
REGISTER_COMPONENT(DrawTutorial, "DrawTutorial") {
    t.Field("_animationMachine", &DrawTutorial::_animationMachine);
    t.Field("_trails", &DrawTutorial::_trails);
    t.Method("Open", &DrawTutorial::Open);
    t.Method("Close", &DrawTutorial::Close);
    t.Method("ClearTrails", &DrawTutorial::ClearTrails);
}
