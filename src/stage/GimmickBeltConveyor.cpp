/*
 * Lays belt pieces along the line from start to end and keeps sending new ones on a repeating
 * ticker. Each piece is a child of the conveyor, is moved by its own Belt and is destroyed by the
 * callback that ends the move. Waking after a stop destroys the old pieces and works out the row
 * again from madeAt and lastLaunch. That relies on Awake, the one place where length is measured.
 */
#include "stage/GimmickBeltConveyor.h"

#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "stage/Belt.h"

#include <cmath>

namespace Project::Game {

using Engine::Vector3;
using MyLib::BehaviourTimers;

void GimmickBeltConveyor::Awake() {
    if (!start || !end) {
        Engine::Log::Error("GimmickBeltConveyor \"" + gameObject()->Path() + "\": start and end must be set");
        return;
    }
    const Vector3 s = start->transform().position();
    const Vector3 e = end->transform().position();
    length = glm::length(e - s);
    // With start and end in the same place the direction stays zero instead of dividing by a zero
    // length, and the loop below lays nothing.
    const Vector3 dir = length > 0.00001f ? (e - s) / length : Vector3(0);
    // With length 5, intervalSize 2 and moveSpeed 1, pieces go down at 0, 2 and 4 and get 5, 3 and
    // 1 seconds to arrive, so they all travel at the same speed.
    for (int k = 0; length / intervalSize > static_cast<float>(k); ++k) {
        const float along = static_cast<float>(k) * intervalSize;
        Launch(s + dir * along, e, (length - along) / moveSpeed);
    }
    madeAt = lastLaunch = Engine::Time::time();
    // The ticker starts with a full period already gone: its first piece follows on the next frame.
    StartTicker(intervalSize / moveSpeed);
}

void GimmickBeltConveyor::StartTicker(float sinceTick) {
    const float period = intervalSize / moveSpeed;
    ticker = BehaviourTimers::CallTimer(this, BehaviourTimers::kForever, sinceTick, period, [this](int) {
        if (!start || !end) return;
        lastLaunch = Engine::Time::time();
        Launch(start->transform().position(), end->transform().position(), length / moveSpeed);
    });
}

void GimmickBeltConveyor::OnDisable() { stoppedAt = Engine::Time::time(); }

void GimmickBeltConveyor::OnEnable() {
    if (stoppedAt < 0) return;  // the first time: Awake laid the pieces
    stoppedAt = -1;
    if (!start || !end) return;
    // The pieces that were here stopped with their moves: they go, and the belt is laid afresh as it
    // would be now, pieces every intervalSize from the one that set off last.
    for (const auto& child : transform().ownedChildren())
        if (!child->IsDestroying() && child->GetComponent<Belt>()) {
            // A destroyed piece can still be listed as a child, as the IsDestroying test shows, so
            // it is also deactivated to take it out of play at once.
            child->SetActive(false);
            Engine::World::Destroy(child.get());
        }
    const double now = Engine::Time::time();
    const float period = intervalSize / moveSpeed;
    // Time gone in the current period: with a period of 2 s and 7 s since the last launch this is
    // 1, so the newest piece would have set off 1 s ago and lastLaunch moves up to that moment.
    const float since = static_cast<float>(std::fmod(now - lastLaunch, static_cast<double>(period)));
    lastLaunch = now - since;
    const Vector3 s = start->transform().position();
    const Vector3 e = end->transform().position();
    const Vector3 dir = length > 0.00001f ? (e - s) / length : Vector3(0);
    // The pieces the conveyor started with that have not reached the end yet...
    const float run = static_cast<float>(now - madeAt) * moveSpeed;
    // The same places as in Awake, each shifted by run. With length 5, spacing 2, speed 1 and 1.5
    // s since creation, the pieces from 0, 2 and 4 would now be at 1.5, 3.5 and 5.5; the last has
    // arrived and is not laid.
    for (int k = 0; length / intervalSize > static_cast<float>(k); ++k) {
        const float along = static_cast<float>(k) * intervalSize + run;
        if (along < length) Launch(s + dir * along, e, (length - along) / moveSpeed);
    }
    // ...and those its ticker sent from the start since, one every period.
    for (int k = 0;; ++k) {
        const float age = since + static_cast<float>(k) * period;
        const float along = age * moveSpeed;
        // Runs from the newest piece to older ones and ends at the first that would have arrived,
        // or that would have set off no later than madeAt. The pieces of that moment belong to the
        // loop above, and would otherwise be laid twice.
        if (!(along < length) || now - age <= madeAt) break;
        Launch(s + dir * along, e, (length - along) / moveSpeed);
    }
    // Resuming part way through the period keeps the next piece one intervalSize behind the newest
    // one laid here.
    StartTicker(since);
}

void GimmickBeltConveyor::Launch(const Vector3& at, const Vector3& target, float duration) {
    Engine::GameObject* piece = Engine::TemplateLoader::Instantiate(beltTemplate.address, &transform());
    if (!piece) return;
    piece->transform().setPosition(at);
    piece->transform().setRotation(Engine::Quaternion(1, 0, 0, 0));
    Belt* belt = piece->GetComponent<Belt>();
    if (!belt) {
        Engine::Log::Error("GimmickBeltConveyor \"" + gameObject()->Path() + "\": \"" + beltTemplate.address + "\" has no Belt");
        Engine::World::Destroy(piece);
        return;
    }
    // Belt::BeginMove takes its starting point from the body when there is one, so the body must
    // be placed before the move begins.
    if (belt->body) belt->body->setPosition({at.x, at.y});
    // The callback runs much later, so it holds a Ref and tests it before destroying the piece.
    Engine::Ref<Engine::GameObject> ref(piece);
    belt->BeginMove(target, duration, [ref] {
        if (ref) Engine::World::Destroy(ref.get());
    });
}

int GimmickBeltConveyor::PieceCount() const {
    int n = 0;
    for (const auto& child : transform().ownedChildren())
        if (!child->IsDestroying() && child->GetComponent<Belt>()) ++n;
    return n;
}

}  // namespace Project::Game

using Project::Game::GimmickBeltConveyor;

REGISTER_COMPONENT(GimmickBeltConveyor, "GimmickBeltConveyor") {
    // Zero is excluded for both values, since each is used as a divisor: intervalSize / moveSpeed
    // is the ticker's period, and length / intervalSize bounds the loops that lay the row.
    t.Field("moveSpeed", &GimmickBeltConveyor::moveSpeed, Engine::AboveAndAtMost(0, 100));
    t.Field("intervalSize", &GimmickBeltConveyor::intervalSize, Engine::AboveAndAtMost(0, 100));
    t.Field("beltTemplate", &GimmickBeltConveyor::beltTemplate);
    t.Field("start", &GimmickBeltConveyor::start);
    t.Field("end", &GimmickBeltConveyor::end);
}
