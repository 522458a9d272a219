// PublisherSdk: our stand-in for the publisher's SDK, which lives outside the game. It is initialised
// once, becomes ready a few frames later (as the real one does after its own start-up), and receives the
// level-started, level-completed and level-failed notices with the 1-based stage number. Each notice
// is written to the event log as {"event":"sdk","notice":...,"stage":N}.
#pragma once
#include <cstdint>

namespace Project::Game {

class PublisherSdk {
public:
    static constexpr int kFramesUntilReady = 3;

    static bool IsReady();
    static bool IsInitialized();
    // Starts the SDK; readiness follows kFramesUntilReady frames later. A second call does nothing.
    static void Initialize();
    static void LevelStarted(int stage);
    static void LevelCompleted(int stage);
    static void LevelFailed(int stage);
    // Back to the uninitialised state (tests).
    static void Reset();
};

}  // namespace Project::Game
