/*
 * Drives the game by injecting pointer events, at most one gesture at a time. Each frame, Update
 * first finishes what is under way, a pending release or a partly fed stroke, and only then looks
 * at the game state to choose the next gesture. Button presses share the release fields, while
 * strokes go through the list of screen points, and a non-empty list means a stroke is in
 * progress. All delays share one wait counter, so each branch must zero it once its wait has been
 * used.
 */
#include "flow/Autoplay.h"

#include "car/Car.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "engine/gui/RectTransform.h"
#include "progression/GameResult.h"
#include "progression/SkinProgress.h"
#include "ui/AnimationButton.h"
#include "progression/UiManager.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"

#include <algorithm>

namespace Project::Game {

using Engine::Input;
using Engine::InputEventType;

// Adds to the counter on each call, so call it at most once per frame. With a frame scale of 3, a
// wait of 30 ends on the tenth call. It doesn't reset the counter; the caller does.
bool Autoplay::StillWaiting(int frames) {
    waitFrames += Engine::Time::realFrameScale();
    return waitFrames < static_cast<float>(frames);
}

void Autoplay::Update() {
    auto* gm = Engine::World::Get().FindFirstActive<GameManager>();
    if (!gm) {
        // The pointer is only compared, never followed. Forgetting it here keeps an area of a
        // later scene at the same address from passing for one already drawn.
        drawnFor = nullptr;
        return;
    }
    // The release goes out one update after the press, so down and up fall in different frames.
    if (releasePending) {
        Input::Inject({InputEventType::PointerUp, releaseAt});
        releasePending = false;
        return;
    }
    if (!screenPoints.empty()) {
        FeedStroke();
        return;
    }
    switch (gm->State()) {
        case GameState::Title:
            if (StillWaiting(titleDelayFrames)) return;
            waitFrames = 0;
            drawnFor = nullptr;
            // The start control covers the screen behind the other controls: a tap in the middle starts,
            // through the input like a player's (so a recording of the bot replays on its own).
            releaseAt = Engine::Vector2(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.45f);
            Input::Inject({InputEventType::PointerDown, releaseAt});
            releasePending = true;
            return;
        case GameState::InGame: {
            Car* car = gm->CurrentCar();
            const SlowAreaManager* slow = gm->SlowAreas();
            const SlowArea* area = car ? car->SlowArea() : nullptr;
            // Any failed condition restarts the wait, so the delay counts only unbroken time in
            // which a stroke is possible. The drawnFor test limits the bot to one stroke per area.
            if (!car || !slow || !slow->IsSlow() || !car->IsDrawable() || gm->Stroke().IsOpen() || !area || area == drawnFor ||
                area->IsClosed() || area->solutionStroke.size() < 2) {
                waitFrames = 0;
                return;
            }
            if (StillWaiting(strokeDelayFrames)) return;
            waitFrames = 0;
            BeginStroke(*gm, *area);
            return;
        }
        case GameState::Goal:
            if (StillWaiting(resultDelayFrames)) return;
            // With no button to press yet, the full counter is kept and the search repeats every
            // frame.
            if (PressResultButton()) waitFrames = 0;
            return;
        default: waitFrames = 0; return;
    }
}

// Keep buttons are collected before OK buttons, so a usable keep button wins.
bool Autoplay::PressResultButton() {
    std::vector<MyLib::AnimationButton*> candidates;
    for (auto* gauge : Engine::World::Get().FindAllActive<SkinProgress>())
        if (gauge->_keepButton) candidates.push_back(gauge->_keepButton.get());
    for (auto* result : Engine::World::Get().FindAllActive<GameResult>())
        if (result->OkButton()) candidates.push_back(result->OkButton());
    for (auto* button : candidates) {
        if (!button->gameObject()->activeInHierarchy() || !button->IsEnabled()) continue;
        auto* rect = button->gameObject()->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        Engine::Vector2 corners[4];
        rect->GetScreenCorners(corners);
        // The midpoint of two opposite corners is the button's centre: (100, 200) and (300, 260)
        // give (200, 230).
        releaseAt = (corners[0] + corners[2]) * 0.5f;
        Input::Inject({InputEventType::PointerDown, releaseAt});
        releasePending = true;
        return true;
    }
    return false;
}

std::vector<Engine::Vector2> Autoplay::StrokeOnDrawArea(const GameManager& gm, const std::vector<Engine::Vector2>& shape) {
    std::vector<Engine::Vector2> out;
    Engine::Camera* cam = gm.DrawCamera();
    Engine::GameObject* panel = gm.DrawArea();
    if (!cam || !panel || shape.empty()) return out;
    // Centre the stroke's bounding box on the drawing area, then project each point to the screen.
    Engine::Vector2 lo = shape[0], hi = shape[0];
    for (const auto& p : shape) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Engine::Vector3 centre = panel->transform().position();
    // A shape spanning x 2 to 6 with the panel at x 1 shifts by -3, to span -1 to 3.
    const Engine::Vector2 shift = Engine::Vector2(centre) - (lo + hi) * 0.5f;
    out.reserve(shape.size());
    for (const auto& p : shape) out.push_back(Engine::Vector2(cam->WorldToScreenPoint(Engine::Vector3(p + shift, centre.z))));
    return out;
}

void Autoplay::BeginStroke(const GameManager& gm, const SlowArea& area) {
    screenPoints = StrokeOnDrawArea(gm, area.solutionStroke);
    // Leaves drawnFor unset, so the same area is tried again after another delay.
    if (screenPoints.empty()) return;
    drawnFor = &area;
    next = 0;
    pointBudget = 0;
    Input::Inject({InputEventType::PointerDown, screenPoints[0]});
    // Point 0 went out as the press, so the moves start at point 1.
    next = 1;
}

void Autoplay::FeedStroke() {
    // The points due in this frame's real time: a finger drawing at the same speed on the screen.
    pointBudget += static_cast<float>(std::max(1, pointsPerFrame)) * Engine::Time::realFrameScale();
    // The fraction carries over: 3 points at scale 0.5 make 1.5 due, so one is fed, then two. At
    // least one goes out per frame, which guarantees the stroke ends.
    const size_t due = std::max<size_t>(1, static_cast<size_t>(pointBudget));
    pointBudget = std::max(0.0f, pointBudget - static_cast<float>(due));
    const size_t end = std::min(screenPoints.size(), next + due);
    for (; next < end; ++next) Input::Inject({InputEventType::PointerMove, screenPoints[next]});
    if (next >= screenPoints.size()) {
        Input::Inject({InputEventType::PointerUp, screenPoints.back()});
        // Emptying the list hands control back to the state switch in Update.
        screenPoints.clear();
    }
}

}  // namespace Project::Game

using Project::Game::Autoplay;
REGISTER_COMPONENT(Autoplay, "Autoplay") {
    t.Field("titleDelayFrames", &Autoplay::titleDelayFrames);
    t.Field("resultDelayFrames", &Autoplay::resultDelayFrames);
    t.Field("pointsPerFrame", &Autoplay::pointsPerFrame);
    t.Field("strokeDelayFrames", &Autoplay::strokeDelayFrames);
}
