#include "engine/physics/Physics2D.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Engine {
namespace {
Physics2DSettings gSettings;
bool gLoaded = false;
constexpr const char* kSettingsAddress = "settings/Physics2D.json";

int LayerIndex(const nlohmann::json& name, const std::string& where) {
    if (!name.is_string()) throw std::runtime_error(where + ": expected a layer name, got " + name.dump());
    const int i = Layers::NameToLayer(name.get<std::string>());
    if (i < 0) throw std::runtime_error(where + ": unknown layer \"" + name.get<std::string>() + "\"");
    return i;
}

void SetPair(Physics2DSettings& s, int a, int b, bool collide) {
    if (collide) {
        s.collisionMask[static_cast<size_t>(a)] |= 1u << b;
        s.collisionMask[static_cast<size_t>(b)] |= 1u << a;
    } else {
        s.collisionMask[static_cast<size_t>(a)] &= ~(1u << b);
        s.collisionMask[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

bool ValidLayer(int l) { return l >= 0 && l < Layers::kMaxLayers; }
}  // namespace

const Physics2DSettings& Physics2D::settings() {
    if (!gLoaded) LoadSettings();
    return gSettings;
}

void Physics2D::LoadSettings() {
    gLoaded = true;
    gSettings = Physics2DSettings{};
    if (!AssetPath::Resolve(kSettingsAddress) || !std::filesystem::exists(*AssetPath::Resolve(kSettingsAddress)))
        return;  // no file: the defaults
    if (auto text = AssetPath::ReadText(kSettingsAddress)) LoadSettingsText(*text, kSettingsAddress);
}

bool Physics2D::LoadSettingsText(const std::string& jsonText, const std::string& fileName) {
    gLoaded = true;
    Physics2DSettings s;
    try {
        auto j = nlohmann::json::parse(jsonText);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const auto& v = it.value();
            if (k == "gravity") {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                    throw std::runtime_error("gravity: expected [x, y]");
                s.gravity = Vector2(v[0].get<float>(), v[1].get<float>());
            } else if (k == "velocityIterations" || k == "positionIterations") {
                if (!v.is_number_integer() || v.get<int>() < 1) throw std::runtime_error(k + ": expected a whole number of at least 1");
                (k == "velocityIterations" ? s.velocityIterations : s.positionIterations) = v.get<int>();
            } else if (k == "queriesHitTriggers") {
                if (!v.is_boolean()) throw std::runtime_error(k + ": expected true or false");
                s.queriesHitTriggers = v.get<bool>();
            } else if (k == "defaultFixedTimestep") {
                if (!v.is_number() || !(v.get<float>() > 0)) throw std::runtime_error(k + ": expected seconds above 0");
                s.defaultFixedTimestep = v.get<float>();
            } else if (k == "ignoreLayerCollisions") {
                if (!v.is_array()) throw std::runtime_error(k + ": expected a list of [layer, layer] pairs");
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string where = k + "[" + std::to_string(i) + "]";
                    if (!v[i].is_array() || v[i].size() != 2) throw std::runtime_error(where + ": expected [layer, layer]");
                    SetPair(s, LayerIndex(v[i][0], where), LayerIndex(v[i][1], where), false);
                }
            } else {
                throw std::runtime_error("unknown setting \"" + k + "\"");
            }
        }
    } catch (const std::exception& e) {
        Log::Error(fileName + ": " + e.what());
        return false;
    }
    gSettings = s;
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) {
        w->world().SetGravity(b2Vec2(s.gravity.x, s.gravity.y));
        w->RefilterAll();
    }
    return true;
}

Vector2 Physics2D::gravity() { return settings().gravity; }

void Physics2D::setGravity(Vector2 g) {
    settings();
    gSettings.gravity = g;
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->world().SetGravity(b2Vec2(g.x, g.y));
}

bool Physics2D::queriesHitTriggers() { return settings().queriesHitTriggers; }

void Physics2D::setQueriesHitTriggers(bool hit) {
    settings();
    gSettings.queriesHitTriggers = hit;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    settings();
    SetPair(gSettings, layerA, layerB, !ignore);
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return ((settings().collisionMask[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0;
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    return settings().collisionMask[static_cast<size_t>(layer)];
}

// ---------------------------------------------------------------- queries

namespace {
class ClosestHit final : public b2RayCastCallback {
public:
    ClosestHit(uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (fixture->IsSensor() && !hitTriggers) return -1;  // ignore, go on
        const int layer = ContactDispatch2D::LayerOf(fixture);
        Collider2D* c = ContactDispatch2D::ColliderOf(fixture);
        if (layer < 0 || !c || !((layerMask >> layer) & 1u)) return -1;
        collider = c;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction;  // only nearer hits from here on
    }
    uint32_t layerMask;
    bool hitTriggers;
    Collider2D* collider = nullptr;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0};
    float hitFraction = 1;
};
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!w || !(len > 0) || !(distance > 0)) return hit;
    const float d = std::min(distance, kMaxRayDistance);
    const Vector2 end = origin + direction / len * d;
    ClosestHit cb(layerMask, queriesHitTriggers());
    w->world().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (!cb.collider) return hit;
    hit.collider = cb.collider;
    hit.point = Vector2(cb.hitPoint.x, cb.hitPoint.y);
    hit.normal = Vector2(cb.hitNormal.x, cb.hitNormal.y);
    hit.fraction = cb.hitFraction;
    hit.distance = cb.hitFraction * d;
    return hit;
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision2D::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

}  // namespace Engine
