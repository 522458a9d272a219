// StrokeInput: a stroke from the first finger down to the car, in one place. In play, a press on the
// drawing area while the car stands on something and drives opens a stroke: the last line goes, a new
// one is drawn from the line template, the drawing sound starts, and the tutorial closes (without the
// tutorial, time slows to the drawing's slow motion). Each frame the finger adds the point it is at
// (a frame longer than 1/60 s first adds those of its path a 60 fps game would have read), and the
// line follows; off the drawing area the stroke waits. A lift, the length limit or a pause ends it:
// time runs again, "stroke" goes to the event log, and a stroke of at least the shortest length goes
// to the car in one call (Car::BeginDrawMove) with the slow areas closed; a shorter one is dropped and
// its slow area waits again. A failure drops an open stroke without a move.
// Positions on the screen are the input's: pixels, origin bottom-left. The stroke's points are world
// units on the drawing area (z = 0).
#pragma once
#include "car/DrawPositionData.h"
#include "car/DrawSE.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "flow/GameContainer.h"

#include <memory>
#include <string>

namespace Project::Game {

class Car;
class PlayFeedback;
class SlowAreaManager;

class StrokeInput {
public:
    struct Settings {
        float slowTimeScale = 0.1f;  // the time scale while drawing, before the round's factor
        float slowFactor = 1;        // the round's slow motion factor (GameManager::RoundSlowMotionFactor)
        float shortestLength = 1;    // world units: a shorter stroke is dropped
        float longestLength = 20;    // world units: the stroke ends when it is this long
        std::string lineTemplate;    // the template of the line drawn along the stroke
    };

    // What a stroke works with in the game scene (attached once its objects exist).
    void Attach(Engine::Camera* camera, DrawSE* sound, PlayFeedback* feedback, SlowAreaManager* slowAreas,
                Container::GameContainer* container);
    // One frame of play with `car`.
    void Step(Car& car, const Settings& settings);
    // A pause: an open stroke ends with what was drawn, as if the finger had lifted.
    void Finish(Car& car, const Settings& settings);
    // A failure: an open stroke closes without a move; its sound, vibration and slow motion end.
    void Drop();
    // Removes the line of the last stroke (a new stroke, a respawn).
    void DestroyLine();

    bool IsOpen() const { return open; }
    // The points of the stroke being drawn, or of the last one (null before the first).
    const Tavik::Utilities::Draw::DrawPositionData* Points() const { return points.get(); }

    // Hit test of the drawing area through `camera` at a screen position; the point has z = 0.
    // `onlyDrawArea`: only colliders of objects named "DrawArea…" count (the press that opens a stroke).
    static bool HitDrawArea(const Engine::Camera* camera, Engine::Vector2 screen, bool onlyDrawArea, Engine::Vector3& point);

private:
    bool Open(Car& car, const Settings& settings);
    void End(Car& car, const Settings& settings);
    // In a frame longer than 1/60 s: the points of the finger's path a 60 fps game would have read.
    void AddPathInsideFrame();

    Engine::Ref<Engine::Camera> camera;
    DrawSE* sound = nullptr;
    PlayFeedback* feedback = nullptr;
    SlowAreaManager* slowAreas = nullptr;
    Engine::Ref<Container::GameContainer> container;
    bool open = false;
    std::shared_ptr<Tavik::Utilities::Draw::DrawPositionData> points;
    Engine::Ref<Engine::LineRenderer> line;
};

}  // namespace Project::Game
