#include "flow/StrokeInput.h"

#include "car/Car.h"
#include "common/TimeManager.h"
#include "engine/app/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics3D.h"
#include "engine/time/Time.h"
#include "flow/PlayerMessage.h"
#include "stage/SlowAreaManager.h"

#include <algorithm>
#include <cmath>

namespace Project::Game {

using Project::Common::TimeManager;

void StrokeInput::Attach(Engine::Camera* drawCamera, DrawSE* drawSound, PlayFeedback* playFeedback,
                         SlowAreaManager* slow, Container::GameContainer* gameContainer) {
    camera = drawCamera;
    sound = drawSound;
    feedback = playFeedback;
    slowAreas = slow;
    container = gameContainer;
}

bool StrokeInput::HitDrawArea(const Engine::Camera* camera, Engine::Vector2 screen, bool onlyDrawArea, Engine::Vector3& point) {
    point = Engine::Vector3(0);
    if (!camera) return false;
    const auto ray = camera->ScreenPointToRay(screen);
    const int layer = Engine::Layers::NameToLayer("DrawArea");
    if (layer < 0) return false;
    for (const auto& hit : Engine::Physics3D::RaycastAllFrom(ray, Engine::Physics3D::kInfinity, 1u << layer)) {
        if (!hit.collider) continue;
        if (onlyDrawArea && hit.collider->gameObject()->name.find("DrawArea") == std::string::npos) continue;
        point = Engine::Vector3(hit.point.x, hit.point.y, 0);
        return true;
    }
    return false;
}

void StrokeInput::DestroyLine() {
    if (line) Engine::World::Destroy(line->gameObject());
    line.reset();
}

bool StrokeInput::Open(Car& car, const Settings& settings) {
    Engine::Vector3 hit;
    if (!Engine::Input::GetMouseButtonDown(0) || !HitDrawArea(camera.get(), Engine::Input::mousePosition(), true, hit) ||
        !car.IsOnObject() || car.state != CarState::Move)
        return false;
    open = true;
    DestroyLine();
    if (Engine::GameObject* drawn = Engine::TemplateLoader::Instantiate(settings.lineTemplate))
        line = drawn->GetComponent<Engine::LineRenderer>();
    points = std::make_shared<Tavik::Utilities::Draw::DrawPositionData>();
    points->Initialize(0.1f);
    points->BeginDraw(hit);
    sound->BeginDraw();
    if (container && container->IsOpenTutorial()) container->Tutorial()->Close();
    else if (auto* tm = TimeManager::Instance())
        tm->ChangeTimeScale(std::min(1.0f, settings.slowTimeScale * settings.slowFactor));
    return true;
}

void StrokeInput::Step(Car& car, const Settings& settings) {
    if (!open && !Open(car, settings)) return;
    // A release ends the stroke wherever the finger lifts, with the points drawn so far (on a phone
    // the finger is gone; the world must not stay slowed). Off the drawing area the stroke only waits.
    const bool released = Engine::Input::GetMouseButtonUp(0) || !Engine::Input::GetMouseButton(0);
    AddPathInsideFrame();
    Engine::Vector3 hit;
    const bool over = HitDrawArea(camera.get(), Engine::Input::mousePosition(), false, hit);
    if (over) sound->Drawing(points->Drawing(hit));
    if (released || points->GetLength(0) >= settings.longestLength) {
        End(car, settings);
        return;
    }
    if (!over) return;
    if (line) {
        const int count = points->GetPositionCount(0);
        const auto& drawn = points->GetPositions(0);
        line->SetPositionCount(count);
        for (int i = 0; i < count; ++i) line->SetPosition(i, drawn[static_cast<size_t>(i)]);
    }
}

void StrokeInput::AddPathInsideFrame() {
    // The stroke was tuned at 60 fps, where the finger is read once a sixtieth of a second. A longer
    // frame gathers the finger's path since the last one: the stroke takes the points of it that a
    // 60 fps game would have read (evenly through the path), so its corners are not cut short on a
    // slow phone. The frame's own read (the last point) follows as usual; at 60 fps there is no other.
    const float frames = Engine::Time::realFrameScale();
    const auto& path = Engine::Input::PointerPathThisFrame();
    if (!(frames > 1.0f) || path.size() < 2 || !points) return;
    const int reads = static_cast<int>(std::ceil(frames - 1e-4f));
    bool fixed = false;
    Engine::Vector3 hit;
    for (int j = 1; j < reads; ++j) {
        const auto k = static_cast<size_t>(std::lround(static_cast<float>(path.size()) * static_cast<float>(j) / frames));
        if (k == 0 || k >= path.size()) continue;
        if (HitDrawArea(camera.get(), path[k - 1], false, hit)) fixed = points->Drawing(hit) || fixed;
    }
    if (fixed) sound->Drawing(true);
}

void StrokeInput::Finish(Car& car, const Settings& settings) {
    if (open) End(car, settings);
}

void StrokeInput::End(Car& car, const Settings& settings) {
    open = false;
    points->EndDraw();
    sound->EndDraw();
    if (auto* tm = TimeManager::Instance()) tm->Reset();
    const float length = points->GetLength(0);
    const bool accepted = length >= settings.shortestLength;
    Engine::EventLog::Emit("stroke", {{"length", length}, {"accepted", accepted}});
    if (feedback)
        feedback->OnStroke(accepted, points->GetPositions(0), points->GetPositionCount(0), car.drawMagnification, car.FrontPosition());
    if (accepted) {
        points->MoveShiftZeroOrigin(0);
        Engine::Ref<Engine::LineRenderer> drawn = line;
        car.BeginDrawMove(points, [drawn] {
            if (drawn) Engine::World::Destroy(drawn->gameObject());
        });
        slowAreas->DisableSlowArea();
    } else {
        DestroyLine();
        slowAreas->ResetSlowArea();
    }
}

void StrokeInput::Drop() {
    if (!open) return;
    open = false;
    if (points) points->EndDraw();
    sound->EndDraw();
    Engine::EventLog::Emit("stroke", {{"length", 0.0f}, {"accepted", false}});
}

}  // namespace Project::Game
