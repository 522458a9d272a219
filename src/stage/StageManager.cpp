/*
 * Prepares a stage for play and tracks where the car returns after a failure. Initialize walks the
 * object tree for event points, sorts them by x into respawn positions and slow areas, gathers the
 * gimmicks and lets distant pieces sleep. From then on UpdateRespawnPointAt moves an index forward
 * through the sorted positions, RespawnPosition reads the entry at that index, and Respawn resets
 * the gathered areas and gimmicks. Until Initialize has run those lists are empty, so Respawn does
 * nothing.
 */
#include "stage/StageManager.h"

#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SleepRegion.h"
#include "stage/GimmickMovingPlatform.h"
#include "stage/EventPoint.h"
#include "stage/SlowArea.h"
#include "stage/StageGimmick.h"

#include <algorithm>

namespace Project::Game {

namespace {
// Event points of `go` and its active descendants, a parent before its children, siblings in order.
void CollectPoints(Engine::GameObject* go, std::vector<EventPoint*>& out) {
    // An inactive object hides its whole subtree, so points below it are not collected even if
    // they are enabled themselves.
    if (!go->activeInHierarchy()) return;
    for (auto* p : go->GetComponents<EventPoint>())
        if (p->enabled()) out.push_back(p);
    for (const auto& child : go->transform().ownedChildren()) CollectPoints(child.get(), out);
}
}  // namespace

Engine::Vector3 StageManager::CarStartPosition() const {
    return startPivot ? startPivot->transform().position() : Engine::Vector3(0);
}

Engine::Vector3 StageManager::GoalPosition() const {
    return goalAnimation ? goalAnimation->transform().position() : Engine::Vector3(0);
}

Engine::Vector3 StageManager::RespawnPosition() const {
    // Initialize puts the start at index 0, so afterwards the list is not empty and the index
    // stays within it.
    if (_respawnPositions.empty()) return CarStartPosition();
    return _respawnPositions[static_cast<size_t>(_respawnIndex)];
}

void StageManager::Initialize() {
    const std::string where = "stage \"" + gameObject()->Path() + "\": ";
    if (!startPivot) Engine::Log::Error(where + "no starting point (startPivot)");
    if (!goalAnimation) Engine::Log::Error(where + "no goal (goalAnimation)");

    std::vector<EventPoint*> points;
    CollectPoints(gameObject(), points);
    for (auto* p : points) p->Init();

    _respawnIndex = 0;
    std::vector<Engine::Vector3> respawns;
    std::vector<std::pair<float, SlowArea*>> slows;
    for (auto* p : points) {
        const Engine::Vector3 at = p->transform().position();
        switch (p->EventType()) {
            case StageEventType::Respawn:
                respawns.push_back(at);
                break;
            case StageEventType::SlowArea:
                // The event type is only a label, so the cast confirms the class; a mislabelled
                // point is logged and left out.
                if (auto* area = dynamic_cast<SlowArea*>(p)) slows.emplace_back(at.x, area);
                else Engine::Log::Error(where + "\"" + p->gameObject()->Path() + "\" is marked as a slow area but has no SlowArea");
                break;
        }
    }
    // Stable sorting keeps points with equal x in the tree order CollectPoints gave them.
    std::stable_sort(respawns.begin(), respawns.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    std::stable_sort(slows.begin(), slows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    _respawnPositions.clear();
    // The start goes in after sorting and stays first even when a respawn point has a smaller x.
    _respawnPositions.push_back(CarStartPosition());
    _respawnPositions.insert(_respawnPositions.end(), respawns.begin(), respawns.end());
    _slowAreas.clear();
    for (auto& [x, area] : slows) _slowAreas.emplace_back(area);
    _gimmicks.clear();
    for (auto* g : gameObject()->GetComponentsInChildren<StageGimmick>(true)) _gimmicks.emplace_back(g);
    LetFarPartsSleep();
}

void StageManager::LetFarPartsSleep() {
    // Each piece of the course (a direct child with something solid or touchable in it) may sleep
    // while it is far from the car and the view. The start, the goal and the respawn points stay
    // awake: the flow reads and plays them from anywhere. So does whatever only decorates (the
    // backdrop follows the camera).
    const auto holds = [](Engine::GameObject* root, Engine::GameObject* what) {
        // The walk begins at the object itself, so a root counts as holding itself; a null object
        // gives false.
        for (Engine::Transform* t = what ? &what->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == root) return true;
        return false;
    };
    for (const auto& child : gameObject()->transform().ownedChildren()) {
        Engine::GameObject* go = child.get();
        // A region already present is kept as it is, which also stops a second Initialize from
        // adding another.
        if (go->GetComponent<Engine::SleepRegion>()) continue;
        if (holds(go, startPivot.get()) || (goalAnimation && holds(go, goalAnimation->gameObject()))) continue;
        if (go->GetComponentsInChildren<Engine::Collider2D>(true).empty()) continue;
        bool flowPoint = false;
        for (auto* p : go->GetComponentsInChildren<EventPoint>(true))
            if (!dynamic_cast<SlowArea*>(p)) flowPoint = true;
        if (flowPoint) continue;
        auto* region = go->AddComponent<Engine::SleepRegion>();
        // A platform's bounds hold its whole path from the start, not only the part it has covered.
        for (auto* platform : go->GetComponentsInChildren<GimmickMovingPlatform>(true)) {
            // Travel may be negative, hence the min and max: origin (10, 2) with travel (-6, 3)
            // ends at (4, 5), giving a box from (4, 2) to (10, 5) before it is grown.
            const Engine::Vector2 a = platform->Origin(), b = a + platform->travel;
            region->Encompass(Engine::SleepRegion::Box{glm::min(a, b), glm::max(a, b)}.Grown(kPlatformReach));
        }
    }
}

void StageManager::UpdateRespawnPointAt(const Engine::Vector3& frontPosition) {
    // With points at x 0, 30 and 60 and the front at 70, one call moves the index from 0 to 1 and
    // the next call to 2.
    const size_t next = static_cast<size_t>(_respawnIndex) + 1;
    if (next >= _respawnPositions.size()) return;
    if (frontPosition.x < _respawnPositions[next].x) return;
    _respawnIndex = static_cast<int32_t>(next);
}

void StageManager::Goal() {
    if (goalAnimation) goalAnimation->SetTrigger("Goal");
}

void StageManager::Respawn() {
    for (auto& area : _slowAreas)
        if (area) area->Reset();
    for (auto& g : _gimmicks)
        if (g) g->Respawn();
}

}  // namespace Project::Game

using Project::Game::StageManager;

REGISTER_COMPONENT(StageManager, "StageManager") {
    t.Field("startPivot", &StageManager::startPivot);
    t.Field("failHeight", &StageManager::failHeight);
    t.Field("goalAnimation", &StageManager::goalAnimation);
}
