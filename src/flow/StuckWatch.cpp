#include "flow/StuckWatch.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Project::Game {

void StuckWatch::Forget() {
    samples.clear();
    now = 0;
    stuck = false;
}

bool StuckWatch::Update(Engine::Vector2 front, float deltaTime) {
    if (deltaTime <= 0) return stuck;
    if (samples.empty()) samples.emplace_back(0.0f, front);  // where the watch began
    now += deltaTime;
    samples.emplace_back(now, front);
    const float keep = std::max(stillSeconds, plainSeconds);
    // Keep exactly one sample at least `keep` old: the oldest position either rule compares with.
    while (samples.size() >= 2 && now - samples[1].first >= keep) samples.pop_front();
    if (stuck) return true;
    // Creeping: hardly any way made since the newest position at least `stillSeconds` old.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        if (now - it->first < stillSeconds) continue;
        if (glm::length(front - it->second) < stillDistance) stuck = true;
        break;
    }
    if (stuck) return true;
    // Plainly still: every position of the short window lies close to where the car is now.
    if (plainSeconds > 0 && now - samples.front().first >= plainSeconds) {
        bool still = true;
        for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
            if (glm::length(front - it->second) >= plainDistance) {
                still = false;
                break;
            }
            if (now - it->first >= plainSeconds) break;
        }
        if (still) stuck = true;
    }
    return stuck;
}

}  // namespace Project::Game
