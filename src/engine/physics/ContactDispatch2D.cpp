#include "engine/physics/ContactDispatch2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

namespace Engine {
namespace {
enum Kind { Enter = 0, Stay = 1, Exit = 2 };

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

// Whether a component of the object overrides the trigger stay report.
bool ObjectHearsStays(const GameObject* go) {
    for (const auto& c : go->components())
        if (c->hookMask() & HookTriggerStay) return true;
    return false;
}
// The same for the two objects a collider's reports go to: its own and its body's.
bool HearsStays(const Collider2D* c) {
    if (ObjectHearsStays(c->gameObject())) return true;
    const Rigidbody2D* body = c->attachedRigidbody();
    return body && body->gameObject() != c->gameObject() && ObjectHearsStays(body->gameObject());
}
}  // namespace

int ContactDispatch2D::LayerOf(b2Fixture* f) {
    auto* tag = reinterpret_cast<Collider2D::Tag*>(f->GetUserData().pointer);
    return tag ? tag->layer : -1;
}

Collider2D* ContactDispatch2D::ColliderOf(b2Fixture* f) {
    uint32_t serial = 0;
    return LiveCollider(f, serial);
}

// Returns null for fixtures without a tag or whose collider has begun detaching. The serial is set
// just on success and tells Dispatch which attachment the event came from.
Collider2D* ContactDispatch2D::LiveCollider(b2Fixture* f, uint32_t& serial) {
    auto* tag = reinterpret_cast<Collider2D::Tag*>(f->GetUserData().pointer);
    if (!tag || !tag->alive) return nullptr;
    serial = tag->serial;
    return tag->collider;
}

// The smaller id goes first, so both orders of the same two colliders find one pair: ids 7 and 3
// give {3, 7} either way.
ContactDispatch2D::Key ContactDispatch2D::KeyOf(const Collider2D* a, const Collider2D* b) {
    uint64_t ka = Pack(a->id()), kb = Pack(b->id());
    return ka < kb ? Key{ka, kb} : Key{kb, ka};
}

void ContactDispatch2D::BeginContact(b2Contact* contact) {
    uint32_t sa = 0, sb = 0;
    Collider2D* a = LiveCollider(contact->GetFixtureA(), sa);
    Collider2D* b = LiveCollider(contact->GetFixtureB(), sb);
    if (!a || !b || a == b) return;
    Event e{true, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(), a, b, sa, sb, {}};
    if (!e.trigger) {
        // Where and how fast they met, seen from A (the normal points from A towards B).
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // The points must be copied now, because Box2D reuses the manifold as the contact changes.
        const int n = contact->GetManifold()->pointCount;
        e.info.contactCount = n;
        for (int i = 0; i < n && i < 2; ++i) {
            e.info.contacts[i].point = Vector2(wm.points[i].x, wm.points[i].y);
            e.info.contacts[i].normal = Vector2(wm.normal.x, wm.normal.y);
        }
        const b2Body* ba = contact->GetFixtureA()->GetBody();
        const b2Body* bb = contact->GetFixtureB()->GetBody();
        // Velocities are taken at the touching point so that spin counts too; with no point, the
        // position of A's body stands in.
        const b2Vec2 at = n > 0 ? wm.points[0] : ba->GetPosition();
        const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
        e.info.relativeVelocity = Vector2(rel.x, rel.y);
    }
    events.push_back(e);
}

void ContactDispatch2D::EndContact(b2Contact* contact) {
    uint32_t sa = 0, sb = 0;
    Collider2D* a = LiveCollider(contact->GetFixtureA(), sa);
    Collider2D* b = LiveCollider(contact->GetFixtureB(), sb);
    if (!a || !b || a == b) return;
    // Box2D reports an end only for a contact that was touching, so a begin preceded it.
    events.push_back(Event{false, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(), a, b,
                           sa, sb, {}});
}

bool ContactDispatch2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return pairs.count(KeyOf(a, b)) > 0;
}

void ContactDispatch2D::Clear() {
    pairs.clear();
    bySecond.clear();
    events.clear();
}

void ContactDispatch2D::ErasePair(std::map<Key, Pair>::iterator it) {
    bySecond.erase(Key{it->first.second, it->first.first});
    pairs.erase(it);
}

void ContactDispatch2D::PairsOf(uint64_t id, std::vector<Key>& out) const {
    out.clear();
    for (auto it = pairs.lower_bound(Key{id, 0}); it != pairs.end() && it->first.first == id; ++it) out.push_back(it->first);
    for (auto it = bySecond.lower_bound(Key{id, 0}); it != bySecond.end() && it->first == id; ++it)
        out.push_back(Key{it->second, id});
    std::sort(out.begin(), out.end());
}

void ContactDispatch2D::Dispatch(int64_t step) {
    currentStep = step;
    // Reports may change the world (and so record more events): work on this batch only.
    std::vector<Event> batch;
    batch.swap(events);
    for (Event& e : batch) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        // Gone or re-attached since Box2D reported it: its removal already ended its pairs.
        if (!a || !b || !a->tag.alive || !b->tag.alive || a->tag.serial != e.serialA || b->tag.serial != e.serialB)
            continue;
        const Key key = KeyOf(a, b);
        if (e.begin) {
            Pair& p = pairs[key];
            if (p.touching++ > 0) continue;
            bySecond.insert(Key{key.second, key.first});
            p.a = a;
            p.b = b;
            p.trigger = e.trigger;
            p.beganAt = step;
            SendBoth(a, b, e.trigger, Enter, &e.info);
        } else {
            auto it = pairs.find(key);
            if (it == pairs.end()) continue;
            if (--it->second.touching > 0) continue;
            ErasePair(it);
            SendBoth(a, b, e.trigger, Exit, nullptr);
        }
    }
    // Ends that Box2D recorded while the reports changed the world (a body switched off, say) stay
    // in `events` and go out after the next step.

    // One stay per trigger pair that overlapped through this whole step.
    stays.clear();
    for (const auto& [key, p] : pairs)
        if (p.trigger && p.beganAt < step) stays.push_back({key, p.a, p.b});
    for (const StayReport& st : stays) {
        Collider2D* a = st.a.get();
        Collider2D* b = st.b.get();
        // A stay that no component on either side would hear changes nothing: not even looked up.
        if (!a || !b || (!HearsStays(a) && !HearsStays(b))) continue;
        auto it = pairs.find(st.key);
        if (it == pairs.end()) continue;
        a = it->second.a.get();
        b = it->second.b.get();
        if (a && b) SendBoth(a, b, true, Stay, nullptr);
    }
}

void ContactDispatch2D::ForgetCollider(Collider2D* collider) {
    std::vector<Key> keys;
    PairsOf(Pack(collider->id()), keys);
    for (const Key& key : keys) ErasePair(pairs.find(key));
}

void ContactDispatch2D::RemoveCollider(Collider2D* collider) {
    std::vector<Key> keys;
    PairsOf(Pack(collider->id()), keys);
    if (keys.empty()) return;
    std::vector<Pair> ended;
    ended.reserve(keys.size());
    for (const Key& key : keys) {
        auto it = pairs.find(key);
        ended.push_back(it->second);
        ErasePair(it);
    }
    for (const Pair& p : ended) {
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        if (a && b) SendBoth(a, b, p.trigger, Exit, nullptr);
    }
}

void ContactDispatch2D::SendBoth(Collider2D* a, Collider2D* b, bool trigger, int kind, const Collision2D* infoA) {
    // Hooks on the first side may destroy either collider; the second side is then not told.
    const Ref<Collider2D> ra = a, rb = b;
    Send(a, b, trigger, kind, infoA, false);
    a = ra.get();
    b = rb.get();
    if (a && b) Send(b, a, trigger, kind, infoA, true);
}

void ContactDispatch2D::Send(Collider2D* self, Collider2D* other, bool trigger, int kind, const Collision2D* infoA,
                             bool flip) {
    Collision2D col;
    if (!trigger) {
        if (infoA) {
            // The details were recorded from A's view. If B moves at (-3, 0) towards a resting A,
            // A receives (-3, 0) as it is and B receives (3, 0). The normal already points from A
            // to B, so it is turned round for A alone.
            col = *infoA;
            if (!flip) {
                // The recorded normal points from A to B; each receiver's points from the other to it.
                for (auto& cp : col.contacts) cp.normal = -cp.normal;
            } else {
                col.relativeVelocity = -col.relativeVelocity;
            }
        }
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = self->attachedRigidbody();
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    }
    GameObject* own = self->gameObject();
    Rigidbody2D* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    const Ref<Collider2D> otherRef = other;
    Deliver(own, otherRef, trigger, kind, col);
    // A collider on a child object reports there first and then to its body's object; when both
    // are the same object it is told once.
    if (bodyObject && bodyObject != own) Deliver(bodyObject, otherRef, trigger, kind, col);
}

void ContactDispatch2D::Deliver(GameObject* go, const Ref<Collider2D>& other, bool trigger, int kind,
                                const Collision2D& col) {
    const auto& comps = go->components();
    // Stays come every step for every overlapping pair: most objects have nothing that hears them.
    if (trigger && kind == Stay && !ObjectHearsStays(go)) return;
    // Hooks may add or destroy components: walk a snapshot of handles.
    constexpr size_t kInline = 16;
    Ref<Component> inlineTargets[kInline];
    std::vector<Ref<Component>> heapTargets;
    const size_t n = comps.size();
    Ref<Component>* targets = inlineTargets;
    if (n > kInline) {
        heapTargets.resize(n);
        targets = heapTargets.data();
    }
    for (size_t i = 0; i < n; ++i) targets[i] = comps[i].get();
    for (size_t i = 0; i < n; ++i) {
        Component* c = targets[i].get();
        if (!c || c->IsDestroying()) continue;
        // Leave and end reach a component whose object is just going inactive; the rest need it live.
        if (kind == Exit ? !c->enabled() : !c->isActiveAndEnabled()) continue;
        Collider2D* o = other.get();
        if (!o) return;
        if (trigger) {
            if (kind == Enter) c->OnTriggerEnter2D(o);
            else if (kind == Stay) c->OnTriggerStay2D(o);
            else c->OnTriggerExit2D(o);
        } else {
            if (kind == Enter) c->OnCollisionEnter2D(col);
            else if (kind == Exit) c->OnCollisionExit2D(col);
        }
    }
}

}  // namespace Engine
