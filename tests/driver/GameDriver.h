// GameDriver: the real game for tests. It starts the game the way the executable does (the start-up
// object, then the Main scene with its game manager, HUD, drawing input and stage), headless on the
// real frame loop, on a save folder of its own, and steps it frame by frame. Tests give input the way
// recordings give it — pointer and back-key events at screen pixels, injected into the input — and
// read the event log, so what they prove is what a player runs.
#pragma once
#include "engine/core/Math.h"
#include "flow/GameManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

class GameDriver {
public:
    struct Options {
        // A stage file from outside the catalogue (tests/data/stages/NAME, or a whole path); empty:
        // the game's own catalogue.
        std::string stageFile;
        // A fresh save starting at this stage (0: a new player's save, stage 1).
        int stageNumber = 0;
        // The coins of that fresh save.
        int coins = 0;
        // A save folder to reuse (a restart); empty: a new temporary one, removed with the driver.
        std::filesystem::path dataDir;
    };

    explicit GameDriver(const Options& options);
    GameDriver() : GameDriver(Options{}) {}
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    bool Started() const { return started; }

    // ---- frames (1/60 s each, as a headless run)
    void Frames(int n);
    // Frames until `done` holds (checked before each frame), at most `limit`; the frames it took, or -1.
    int RunUntil(const std::function<bool()>& done, int limit = 3000);
    int RunUntil(Project::Game::GameState state, int limit = 3000);

    // ---- the game
    Project::Game::GameManager* Manager() const;
    Project::Game::Car* TheCar() const;
    Project::Game::GameState State() const;

    // ---- input, as a recording gives it (screen pixels, origin bottom-left)
    static void PointerDown(Engine::Vector2 screen);
    static void PointerMove(Engine::Vector2 screen);
    static void PointerUp(Engine::Vector2 screen);
    static void BackKey();
    // Down, a frame, up, a frame.
    void Tap(Engine::Vector2 screen);
    // A tap on the centre of a UI object's rectangle; false when it has none or is not shown.
    bool TapObject(const Engine::GameObject* uiObject);
    static bool ScreenCentre(const Engine::GameObject* uiObject, Engine::Vector2& out);
    // The screen pixel of a point of the drawing panel, `offset` world units from its centre.
    Engine::Vector2 DrawAreaPoint(Engine::Vector2 offset = {0, 0}) const;
    // Draws a stroke of `shape` (world units, any origin) centred on the drawing panel: down at the
    // first point, `pointsPerFrame` moves a frame, then up when `lift`.
    void DrawStroke(const std::vector<Engine::Vector2>& shape, int pointsPerFrame = 3, bool lift = true);
    // Waits for the title, taps start through the input and waits for play; false when it never came.
    bool StartPlay(int limit = 3000);
    // Plays the stage with its solution strokes (drawn as the bot draws them when a slow area slows
    // time) until the goal; false on a failure or when `limit` frames pass first.
    bool PlaySolutions(int limit = 20000, std::string* story = nullptr);

    // ---- the event log of this run
    const std::vector<nlohmann::ordered_json>& Events() const { return events; }
    const nlohmann::ordered_json* Last(const std::string& name) const;
    int Count(const std::string& name) const;
    // Events `name` whose `field` is `value`.
    int Count(const std::string& name, const std::string& field, const std::string& value) const;
    std::vector<std::string> States() const;
    void ClearEvents() { events.clear(); }

    const std::filesystem::path& DataDir() const { return dataDir; }
    // Keeps the save folder when the driver goes (for a restart on the same data).
    void KeepData() { ownsData = false; }

private:
    std::filesystem::path dataDir;
    bool ownsData = false;
    bool started = false;
    std::vector<nlohmann::ordered_json> events;
    std::function<void(const nlohmann::ordered_json&)> previousListener;
};
