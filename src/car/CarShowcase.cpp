/*
 * Plays a timed list of strokes on one car. Start sets the car moving, Update hands over at most
 * one due stroke per frame, and LateUpdate moves the camera pivot to the car's front.
 */
#include "car/CarShowcase.h"

#include "car/DrawPositionData.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace Project::Game {

void CarShowcase::Start() {
    if (!car) return;
    car->Initialize([] {});
    car->BeginMove();
}

void CarShowcase::Update() {
    elapsed += Engine::Time::deltaTime();
    if (!car || next >= strokes.size() || next >= strokeTimes.size()) return;
    if (elapsed < strokeTimes[next]) return;
    // A due stroke waits here without being lost, and the strokes behind it wait too, since next
    // stays put.
    if (waitForGround && !car->IsDrawable()) return;
    HandStroke(strokes[next]);
    ++next;
}

void CarShowcase::HandStroke(const std::vector<Engine::Vector2>& path) {
    if (path.size() < 2) return;
    auto store = std::make_shared<Tavik::Utilities::Draw::DrawPositionData>();
    store->Initialize(0.1f);
    store->BeginDraw({path[0], 0});
    // Feed the path in small finger steps, as a finger moving over the drawing area would.
    for (size_t i = 1; i < path.size(); ++i) {
        const Engine::Vector2 a = path[i - 1], b = path[i];
        // A gap of 0.1 gives 3 steps of about 0.033. The minimum of 1 keeps repeated points from
        // dividing by zero below.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.03f));
        for (int s = 1; s <= steps; ++s) store->Drawing({a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)), 0});
    }
    store->EndDraw();
    // BeginDrawMove expects stroke 0 to start at the origin, so the shift must come before the
    // hand-over.
    store->MoveShiftZeroOrigin(0);
    car->BeginDrawMove(store);
}

void CarShowcase::LateUpdate() {
    if (car && cameraPivot) cameraPivot->transform().setPosition(car->FrontPosition());
}

}  // namespace Project::Game

using Project::Game::CarShowcase;

REGISTER_COMPONENT(CarShowcase, "CarShowcase") {
    t.Field("car", &CarShowcase::car);
    t.Field("cameraPivot", &CarShowcase::cameraPivot);
    t.Field("strokeTimes", &CarShowcase::strokeTimes);
    t.Field("strokes", &CarShowcase::strokes);
    t.Field("waitForGround", &CarShowcase::waitForGround);
}
