// Autoplay: a bot that plays the game the way a person would, through the game's own input. On the
// title it presses start; in play, when a slow area slows time and the car can take a stroke, it draws
// that area's solution stroke on the drawing area (pointer down, moves, up, injected into the input);
// on the result panel it presses OK. It lives on the object kept across scene loads (--autoplay).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Project::Game {

class SlowArea;
class GameManager;

class Autoplay : public Engine::Component {
public:
    // The bot keeps a person's time whatever the frame rate: its counts are frames at 60 fps (real
    // time), so at 20 fps it waits a third as many frames and feeds three times the points a frame.
    // Frames the bot waits on the title and on the result before pressing (a person's reaction).
    int titleDelayFrames = 30;
    int resultDelayFrames = 90;
    // Frames the bot looks at a slow area before it draws (long enough to see the tutorial's hand).
    int strokeDelayFrames = 40;
    // Stroke points fed per 60 fps frame while drawing (a finger's speed on the screen).
    int pointsPerFrame = 3;

    void Update() override;

    // The screen pixels of a stroke of `shape` (world units, any origin) drawn with its bounding box
    // centred on the drawing area, as seen through the drawing camera; empty without them.
    static std::vector<Engine::Vector2> StrokeOnDrawArea(const GameManager& gm, const std::vector<Engine::Vector2>& shape);

private:
    // Presses the first shown, enabled button of the result panel (keep the won skin, or OK).
    bool PressResultButton();
    // Counts this frame's real time (in 60 fps frames) into the wait; true while it is under `frames`.
    bool StillWaiting(int frames);
    void BeginStroke(const GameManager& gm, const SlowArea& area);
    void FeedStroke();

    float waitFrames = 0;     // real time waited, in 60 fps frames
    float pointBudget = 0;    // stroke points due but not yet fed
    std::vector<Engine::Vector2> screenPoints;  // the stroke being drawn, screen pixels
    size_t next = 0;
    const SlowArea* drawnFor = nullptr;
    bool releasePending = false;
    Engine::Vector2 releaseAt{0, 0};
};

}  // namespace Project::Game
