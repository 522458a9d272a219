// CarBody: one rigid segment of a car. It counts the solid contacts touching it, records whether it
// lies inside a slow area or a power area (and which slow area it was last in), and reports lava,
// saw blades and destroyers to its car through the callbacks the car hands it when play starts.
// When a saw catches it, it is tied to the turning blade by a fixed joint until the car is reset.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <functional>

namespace Engine {
class Collider2D;
struct Collision2D;
}  // namespace Engine

namespace Project::Game {

class GimmickLava;
class SlowArea;

class CarBody : public Engine::Component {
public:
    using HitSawAction = std::function<void(Engine::Rigidbody2D* ownBody, Engine::Rigidbody2D* sawBody)>;
    using HitLavaAction = std::function<void(GimmickLava* lava)>;
    using HitDestroyerAction = std::function<void(Engine::GameObject* destroyer)>;

    // --- configured ---
    Engine::Ref<Engine::Rigidbody2D> body;

    // Set by Initialize; they never stay empty.
    HitSawAction hitSawAction = [](Engine::Rigidbody2D*, Engine::Rigidbody2D*) {};
    HitLavaAction hitLavaAction = [](GimmickLava*) {};
    HitDestroyerAction hitDestroyerAction = [](Engine::GameObject*) {};

    // Solid contacts touching this segment now (follows the physics begin and end reports).
    int counter = 0;
    // The joint to a saw blade that caught this segment, or empty.
    Engine::Ref<Engine::FixedJoint2D> cutterJoint;

    Engine::Rigidbody2D* Body() const { return body.get(); }
    bool IsOnObject() const { return counter > 0; }
    bool IsInPowerArea() const { return isInPowerArea; }
    bool IsInSlowArea() const { return isInSlowArea; }
    // The slow area this segment was last in (kept after leaving it, until Reset), or null.
    ::Project::Game::SlowArea* SlowArea() const;

    void Initialize(HitSawAction hitSaw, HitLavaAction hitLava, HitDestroyerAction hitDestroyer);
    // Clears the area flags and the slow area; unties a saw blade at once.
    void Reset();

    // The collider's object is a power area (layer "BuffArea", tag "PowerArea").
    bool CheckPowerArea(Engine::Collider2D* collider);
    // The collider's object is a slow area (layer "BuffArea", tag "SlowArea"); remembers its SlowArea.
    bool CheckSlowArea(Engine::Collider2D* collider);
    // Ties this segment's body to the saw blade's body.
    void HitCutter(Engine::Rigidbody2D* cutter);

    void Awake() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerStay2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;

    // Name parts by which the stage marks saw blades and destroyers.
    static constexpr const char* kCutterName = "Cutter";
    static constexpr const char* kDestroyerTriggerName = "DestroyerTrigger";

private:
    void CheckAreas(Engine::Collider2D* other);

    bool isInPowerArea = false;
    bool isInSlowArea = false;
    Engine::Ref<::Project::Game::SlowArea> slowArea;
};

}  // namespace Project::Game
