/*
 * Each late update works out one number, the share of the slow motion left, and Build turns it
 * into a bar. LateUpdate reaches the slow area and the car's rear body through the game manager,
 * remembers where the rear was on the first frame, and hands both to Left. If any link of that
 * chain is missing, the share stays negative and Build draws nothing.
 */
#include "flow/SlowMotionBar.h"

#include "car/Car.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/GameManager.h"
#include "stage/SlowArea.h"
#include "stage/SlowAreaManager.h"

#include <algorithm>

namespace Project::Game {

using Engine::Color;
using Engine::Vector2;

float SlowMotionBar::Left(float startX, float rearX, float rightX) {
    const float whole = rightX - startX;
    // A start at or within a hair of the edge leaves no span to divide by, so the answer is
    // plainly full or empty.
    if (whole <= 1e-4f) return rearX < rightX ? 1.0f : 0.0f;
    // Start 2, edge 10, rear 4 gives 6 / 8 = 0.75; a rear pushed back behind its start still reads
    // 1.
    return std::clamp((rightX - rearX) / whole, 0.0f, 1.0f);
}

void SlowMotionBar::LateUpdate() {
    shown = -1;
    if (!manager) manager = Engine::World::Get().FindFirstActive<GameManager>();
    const GameManager* gm = manager.get();
    const Car* car = gm ? gm->CurrentCar() : nullptr;
    const bool slowing = gm && car && gm->State() == GameState::InGame && !gm->Stroke().IsOpen() && gm->SlowAreas() &&
                         gm->SlowAreas()->IsSlow();
    const SlowArea* now = slowing ? car->SlowArea() : nullptr;
    const auto* box = now ? now->gameObject()->GetComponent<Engine::BoxCollider2D>() : nullptr;
    Engine::Rigidbody2D* back = car ? car->Back() : nullptr;
    if (!box || !back) {
        // Forgetting the area on a hidden frame makes even the same area take a new start when the
        // bar shows again.
        area = nullptr;
        return;
    }
    const float right = now->transform().position().x + box->offset.x + box->size.x * 0.5f;
    const float rear = back->position().x;
    if (now != area) {
        // The first frame of this slow motion: the bar starts full.
        area = now;
        startX = std::min(rear, right);
    }
    shown = Left(startX, rear, right);
}

void SlowMotionBar::Build(Art::VectorShape& shape) {
    if (shown < 0) return;
    const float left = shown;
    const Vector2 h = size * 0.5f;
    const Color track(0.05f, 0.07f, 0.15f, 0.7f);
    shape.Box(-h - Vector2(0.08f), h + Vector2(0.08f), track, track);
    const Color fill = Engine::Lerp(emptyColor, fullColor, left);
    if (left > 0) {
        // Drains from both ends towards the middle, so it reads wherever the eye rests on the panel.
        const float half = h.x * left;
        // With size.x 15 and half the share left, the fill spans -3.75 to 3.75.
        shape.Box({-half, -h.y}, {half, h.y}, Art::Shade(fill, -0.2f), fill);
    }
}

}  // namespace Project::Game

using Project::Game::SlowMotionBar;
REGISTER_COMPONENT(SlowMotionBar, "SlowMotionBar") {
    t.Inherit<Engine::Renderer>();
    t.Field("size", &SlowMotionBar::size);
    t.Field("fullColor", &SlowMotionBar::fullColor);
    t.Field("emptyColor", &SlowMotionBar::emptyColor);
}
