/*
 * Changes the closed flag and the object's active state together, so a disabled area is also
 * closed.
 */
#include "stage/SlowArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Project::Game {

// Reads the object's own active state, so an inactive parent does not matter.
bool SlowArea::CanReset() const { return gameObject()->activeSelf(); }

void SlowArea::Reset() {
    isClosed = false;
    gameObject()->SetActive(true);
}

void SlowArea::Disable() {
    isClosed = true;
    gameObject()->SetActive(false);
}

}  // namespace Project::Game

using Project::Game::EventPoint;
using Project::Game::SlowArea;

REGISTER_COMPONENT(SlowArea, "SlowArea") {
    t.Inherit<EventPoint>();
    t.Field("solutionStroke", &SlowArea::solutionStroke);
}
