#include "flow/StuckWatch.h"

#include <glm/geometric.hpp>

namespace Project::Game {

void StuckWatch::Forget() {
    samples.clear();
    now = 0;
}

bool StuckWatch::Update(Engine::Vector2 front, float deltaTime) {
    if (deltaTime <= 0) return false;
    if (samples.empty()) samples.emplace_back(0.0f, front);  // where the watch began
    now += deltaTime;
    samples.emplace_back(now, front);
    // Keep exactly one sample at least `stillSeconds` old: the position to compare with.
    while (samples.size() >= 2 && now - samples[1].first >= stillSeconds) samples.pop_front();
    return now - samples.front().first >= stillSeconds && glm::length(front - samples.front().second) < stillDistance;
}

}  // namespace Project::Game
