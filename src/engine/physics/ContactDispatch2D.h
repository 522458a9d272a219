// ContactDispatch2D: turns Box2D's contact callbacks into the components' contact reports. During a
// step it only records which colliders began or ended touching (nothing may change the world while
// Box2D is locked); after the step it sends, in the order Box2D reported them, trigger enter / leave
// and collision begin / end to the components on each collider's object and on its body's object,
// then one trigger stay per overlapping pair that began in an earlier step. A pair is reported once
// however many fixtures of the two colliders touch. A collider that leaves the world (disabled,
// deactivated, destroyed) ends its open pairs with their leave/end reports at once, exactly once.
#pragma once
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class b2Fixture;

namespace Engine {

class Collider2D;
class GameObject;

class ContactDispatch2D final : public b2ContactListener {
public:
    // Box2D callbacks (during a step, or while Box2D destroys a body or fixture).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Sends the reports recorded since the last call, then the stays. `step` numbers the step.
    void Dispatch(int64_t step);
    // Ends every open pair of `collider` with its reports (before its fixtures go).
    void RemoveCollider(Collider2D* collider);
    // Open pairs (tests, leak checks).
    size_t openPairs() const { return pairs.size(); }
    // Drops the open pairs of `collider` without reports (the collider is being torn down).
    void ForgetCollider(Collider2D* collider);
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    void Clear();
    // Layer of the collider a fixture belongs to (−1: not a collider's fixture).
    static int LayerOf(b2Fixture* fixture);
    // The live collider a fixture belongs to, or null.
    static Collider2D* ColliderOf(b2Fixture* fixture);

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Ref<Collider2D> a, b;
        int touching = 0;  // fixture contacts now touching
        bool trigger = false;
        int64_t beganAt = 0;
    };
    struct Event {
        bool begin;
        bool trigger;
        Ref<Collider2D> a, b;
        uint32_t serialA, serialB;  // the colliders' attachments when Box2D reported it
        Collision2D info;           // points, normal (from A to B) and B's velocity relative to A's
    };
    static Collider2D* LiveCollider(b2Fixture* fixture, uint32_t& serial);
    static Key KeyOf(const Collider2D* a, const Collider2D* b);
    void SendBoth(Collider2D* a, Collider2D* b, bool trigger, int kind, const Collision2D* infoA);
    void Send(Collider2D* self, Collider2D* other, bool trigger, int kind, const Collision2D* infoA, bool flip);
    void Deliver(GameObject* go, const Ref<Collider2D>& other, bool trigger, int kind, const Collision2D& col);

    // Takes a pair out of `pairs` and out of the index below.
    void ErasePair(std::map<Key, Pair>::iterator it);
    // The keys of the open pairs of the collider with packed id `id`, in the order of `pairs`.
    void PairsOf(uint64_t id, std::vector<Key>& out) const;

    std::map<Key, Pair> pairs;  // ordered by the colliders' ids: the same run reports in the same order
    // The open pairs again as (second id, first id): with `pairs` itself (ordered by the first id) the
    // pairs of one collider are found without walking all of them.
    std::set<Key> bySecond;
    std::vector<Event> events;
    struct StayReport {
        Key key;
        Ref<Collider2D> a, b;
    };
    std::vector<StayReport> stays;
    int64_t currentStep = 0;
};

}  // namespace Engine
