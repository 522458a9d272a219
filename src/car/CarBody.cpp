/*
 * Turns one segment's physics callbacks into state the car can read and reports it acts on.
 * Trigger enter and stay reports set the area flags and exit reports clear them, while lava,
 * destroyer and saw hits go out through the three callbacks stored by Initialize. The car answers
 * a saw report with HitCutter, which makes the blade joint that Reset later destroys.
 */
#include "car/CarBody.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "common/CommonDefine.h"
#include "stage/GimmickLava.h"
#include "stage/SlowArea.h"

namespace Project::Game {

SlowArea* CarBody::SlowArea() const { return slowArea.get(); }

void CarBody::Awake() {
    if (!body) Engine::Log::Error("CarBody on " + gameObject()->Path() + " has no body");
}

void CarBody::Initialize(HitSawAction hitSaw, HitLavaAction hitLava, HitDestroyerAction hitDestroyer) {
    hitSawAction = std::move(hitSaw);
    hitLavaAction = std::move(hitLava);
    hitDestroyerAction = std::move(hitDestroyer);
    slowArea.reset();
    isInPowerArea = false;
    isInSlowArea = false;
}

void CarBody::Reset() {
    isInPowerArea = false;
    isInSlowArea = false;
    slowArea.reset();
    if (cutterJoint) {
        // At once: the body must be free before the car is put back at its respawn point.
        Engine::World::DestroyImmediate(cutterJoint.get());
    }
    cutterJoint.reset();
}

bool CarBody::CheckPowerArea(Engine::Collider2D* collider) {
    Engine::GameObject* go = collider ? collider->gameObject() : nullptr;
    return go && go->layer == CommonDefine::LayerIndexBuffArea() && go->CompareTag(CommonDefine::TagNamePowerArea);
}

bool CarBody::CheckSlowArea(Engine::Collider2D* collider) {
    Engine::GameObject* go = collider ? collider->gameObject() : nullptr;
    if (!go || go->layer != CommonDefine::LayerIndexBuffArea() || !go->CompareTag(CommonDefine::TagNameSlowArea))
        return false;
    // Overwrites the stored area on exit reports too, so SlowArea() then names the area just left.
    slowArea = go->GetComponent<::Project::Game::SlowArea>();
    return true;
}

void CarBody::CheckAreas(Engine::Collider2D* other) {
    if (CheckPowerArea(other))
        isInPowerArea = true;
    else if (CheckSlowArea(other))
        isInSlowArea = true;
}

void CarBody::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other) return;
    if (auto* lava = other->gameObject()->GetComponent<GimmickLava>()) {
        // Runs for each segment that enters lava, whereas the car's own reaction ignores further
        // lava while its hitLava is set.
        lava->HitDestroyer(transform().position());
        hitLavaAction(lava);
        return;
    }
    CheckAreas(other);
}

void CarBody::OnTriggerStay2D(Engine::Collider2D* other) {
    if (!other) return;
    Engine::GameObject* go = other->gameObject();
    // Tested on stay rather than on entry because the car ignores destroyers until a saw holds it:
    // a segment already inside the trigger when caught is still reported. The name only has to
    // contain the text.
    if (go->name.find(kDestroyerTriggerName) != std::string::npos) {
        hitDestroyerAction(go);
        return;
    }
    CheckAreas(other);
}

void CarBody::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!other) return;
    // Where two areas of one kind overlap, leaving one clears the flag until the other's next stay
    // report sets it again.
    if (CheckPowerArea(other))
        isInPowerArea = false;
    else if (CheckSlowArea(other))
        isInSlowArea = false;
}

void CarBody::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    // Counted before the returns below, since OnCollisionExit2D lowers the counter for every
    // contact, saw blades included.
    ++counter;
    Engine::GameObject* other = collision.gameObject;
    if (!other || other->name.find(kCutterName) == std::string::npos) return;
    if (!collision.rigidbody) {
        Engine::Log::Error("saw blade " + other->Path() + " has no Rigidbody2D: it cannot catch the car");
        return;
    }
    hitSawAction(body.get(), collision.rigidbody);
}

void CarBody::OnCollisionExit2D(const Engine::Collision2D&) { --counter; }

void CarBody::HitCutter(Engine::Rigidbody2D* cutter) {
    if (!cutter || !body) return;
    auto* joint = body->gameObject()->AddComponent<Engine::FixedJoint2D>();
    // A new joint ties itself at once; tie it again once it knows the blade.
    joint->setEnabled(false);
    joint->connectedBody = cutter;
    joint->enableCollision = false;
    joint->setEnabled(true);
    // Reset destroys only the joint remembered here, so a segment must not be tied twice; the
    // car's hitCutter check prevents that.
    cutterJoint = joint;
}

}  // namespace Project::Game

using Project::Game::CarBody;

REGISTER_COMPONENT(CarBody, "CarBody") { t.Field("body", &CarBody::body); }
