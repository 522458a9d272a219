// StagePlayer: plays one stage headless the way the game manager does, without the HUD and the
// screen: the car of a skin template drives from the start, the respawn point advances, every slow
// area that slows time gets its own solution stroke drawn at once, a fall or a destroyed car
// respawns after a second, and the goal ends the run. Tests use it to require that every shipped
// stage can be cleared with its solutions.
#pragma once
#include "car/Car.h"
#include "car/DrawPositionData.h"
#include "engine/app/Runtime.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "common/TimeManager.h"
#include "stage/CircularSaw.h"
#include "stage/GimmickLava.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"
#include "stage/StageManager.h"

#include <memory>
#include <string>
#include <vector>

class StagePlayer {
public:
    struct Result {
        bool loaded = false;
        bool goal = false;
        int fails = 0;
        int strokes = 0;
        int destroyReports = 0;  // calls of the car's destroy callback
        float seconds = 0;    // game time until the goal (or the limit)
        float lastX = 0;      // the car's front when the run ended
        std::vector<std::string> log;  // what happened, for failure messages
    };

    StagePlayer(const std::string& stageAddress, const std::string& carAddress) {
        using namespace Project::Game;
        Engine::GameObject::Create("Time")->AddComponent<Project::Common::TimeManager>();
        Engine::GameObject* root = Engine::TemplateLoader::Instantiate(stageAddress);
        if (!root) return;
        stage = root->GetComponent<StageManager>();
        Engine::GameObject* carObject = Engine::TemplateLoader::Instantiate(carAddress);
        if (!stage || !carObject) return;
        car = carObject->GetComponent<Car>();
        if (!car) return;
        stage->Initialize();
        Place();
        car->StopMove();
        result.loaded = true;
    }

    Result Play(float limitSeconds = 90, double frame = 1.0 / 60.0) {
        using namespace Project::Game;
        if (!result.loaded) return result;
        StartPlay();
        auto* time = Project::Common::TimeManager::Instance();
        float failTimer = -1;
        while (result.seconds < limitSeconds) {
            if (follow) follow->transform().setPosition(car->FrontPosition() + Engine::Vector3(0, 1, -10));
            Engine::Runtime::Frame(frame);
            result.seconds += Engine::Time::deltaTime();
            if (failTimer >= 0) {
                failTimer += Engine::Time::deltaTime();
                if (failTimer >= 1.0f) {
                    failTimer = -1;
                    StartPlay();
                    Place();
                    car->Respawn();
                    stage->Respawn();
                    time->Reset();
                }
                continue;
            }
            if (car->hitCutter && !caught) Note("caught by " + car->hitCutter->gameObject()->Path() + " at x " + std::to_string(car->FrontPosition().x));
            if (car->hitLava && !burnt) Note("in lava " + car->hitLava->gameObject()->Path());
            caught = static_cast<bool>(car->hitCutter);
            burnt = static_cast<bool>(car->hitLava);
            stage->UpdateRespawnPoint(car.get());
            bool tapping = false;
            if (drawSolutions && slowArea.IsSlow() && car->IsDrawable() && car->SlowArea()) tapping = DrawSolution(*car->SlowArea());
            const Engine::Vector3 front = car->FrontPosition();
            if (front.y <= stage->FailHeight() || destroyed) {
                Note("fail at x " + std::to_string(front.x) + (destroyed ? " (destroyed)" : " (fell)"));
                ++result.fails;
                destroyed = false;
                car->StopMove();
                slowArea.DisableSlowArea();
                time->Reset();
                failTimer = 0;
            } else if (front.x >= stage->GoalPosition().x) {
                result.goal = true;
                result.lastX = front.x;
                stage->Goal();
                car->Goal();
                time->Reset();
                return result;
            }
            slowArea.UpdateSlowArea(tapping);
            if (tapping) {
                // The finger lifts in the same frame: the stroke is long enough to drive the car.
                time->Reset();
                car->BeginDrawMove(stroke);
                slowArea.DisableSlowArea();
            }
        }
        result.lastX = car->FrontPosition().x;
        return result;
    }

    // Whether slow areas get their strokes (off: the car just drives).
    bool drawSolutions = true;
    // An object (a camera) kept on the car's front while playing.
    Engine::Ref<Engine::GameObject> follow;

    Project::Game::StageManager* Stage() const { return stage.get(); }
    Project::Game::Car* TheCar() const { return car.get(); }

private:
    void Place() {
        car->transform().setPosition(stage->RespawnPosition() + car->PivotOffset());
        car->transform().setRotation(Engine::Quaternion(1, 0, 0, 0));
    }
    void StartPlay() {
        car->Initialize([this] {
            destroyed = true;
            ++result.destroyReports;
        });
        car->BeginMove();
        slowArea.Initialize(car.get());
    }
    bool DrawSolution(const Project::Game::SlowArea& area) {
        const auto& points = area.solutionStroke;
        if (points.size() < 2) return false;
        stroke = std::make_shared<Tavik::Utilities::Draw::DrawPositionData>();
        stroke->Initialize(0.1f);
        stroke->BeginDraw({points[0], 0});
        for (size_t i = 1; i < points.size(); ++i) stroke->Drawing({points[i], 0});
        stroke->EndDraw();
        stroke->MoveShiftZeroOrigin(0);
        ++result.strokes;
        Note("stroke in " + area.gameObject()->name + " at x " + std::to_string(car->FrontPosition().x));
        return true;
    }
    void Note(const std::string& line) {
        result.log.push_back("t " + std::to_string(result.seconds) + ": " + line);
    }

    Engine::Ref<Project::Game::StageManager> stage;
    Engine::Ref<Project::Game::Car> car;
    Project::Game::SlowAreaManager slowArea;
    std::shared_ptr<Tavik::Utilities::Draw::DrawPositionData> stroke;
    bool destroyed = false;
    bool caught = false, burnt = false;  // already noted
    Result result;
};
