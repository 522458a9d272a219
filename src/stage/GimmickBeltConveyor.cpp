#include "stage/GimmickBeltConveyor.h"

#include "common/BehaviourTimers.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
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
    const Vector3 dir = length > 0.00001f ? (e - s) / length : Vector3(0);
    for (int k = 0; length / intervalSize > static_cast<float>(k); ++k) {
        const float along = static_cast<float>(k) * intervalSize;
        Launch(s + dir * along, e, (length - along) / moveSpeed);
    }
    const float period = intervalSize / moveSpeed;
    ticker = BehaviourTimers::CallTimer(this, BehaviourTimers::kForever, period, period, [this](int) {
        if (!start || !end) return;
        Launch(start->transform().position(), end->transform().position(), length / moveSpeed);
    });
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
    if (belt->body) belt->body->setPosition({at.x, at.y});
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
    t.Field("moveSpeed", &GimmickBeltConveyor::moveSpeed, Engine::AboveAndAtMost(0, 100));
    t.Field("intervalSize", &GimmickBeltConveyor::intervalSize, Engine::AboveAndAtMost(0, 100));
    t.Field("beltTemplate", &GimmickBeltConveyor::beltTemplate);
    t.Field("start", &GimmickBeltConveyor::start);
    t.Field("end", &GimmickBeltConveyor::end);
}
