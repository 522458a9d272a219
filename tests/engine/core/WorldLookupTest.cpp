// The world's remembered look-ups (FindFirstActive, FindAllActive) answer as a fresh scan would
// after every kind of change to the world: each case changes one thing between two look-ups.
#include "EngineFixture.h"

#include <functional>

using Engine::GameObject;
using Engine::World;

namespace {
// Checks remembered component look-ups against a fresh walk of the scene hierarchy. Each table
// entry gets a newly built world with three marked objects, both look-ups are made once so that
// there is an answer to remember, and then the entry's change is applied. The look-ups are
// compared with the walk right after the change and again after queued destroys are flushed.
// Vectors are compared element by element, so order counts as well as membership.
class Marker : public Engine::Component {};
class DerivedMarker : public Marker {};

// Objects a and b are roots and child sits under a; ma, mb and mc are their markers in that order.
// The pointers own nothing, and some changes destroy what they point to, so don't read them after
// apply.
struct Tree {
    GameObject* a;
    GameObject* b;
    GameObject* child;
    Marker* ma;
    Marker* mb;
    Marker* mc;
};

// What a scan of the world finds, in hierarchy order.
std::vector<Marker*> Scan() {
    // One vector is passed for every root, so this relies on GetComponentsInChildren adding to it,
    // not replacing its contents.
    std::vector<Marker*> out;
    for (Engine::Scene* s : World::Get().loadedScenes())
        for (const auto& root : s->rootObjects()) root->GetComponentsInChildren(out, false);
    return out;
}
Marker* ScanFirst() {
    // Scan does no enabled or destroying check of its own, so the first usable marker is picked
    // here.
    for (Marker* m : Scan())
        if (m->enabled() && !m->IsDestroying()) return m;
    return nullptr;
}
}  // namespace

class WorldLookupTest : public EngineFixture {};

TEST_F(WorldLookupTest, RememberedAnswersFollowEveryChange) {
    const struct {
        const char* change;
        std::function<void(Tree&)> apply;
    } cases[] = {
        {"nothing", [](Tree&) {}},
        {"object deactivated", [](Tree& t) { t.a->SetActive(false); }},
        {"object deactivated and activated again", [](Tree& t) { t.a->SetActive(false), t.a->SetActive(true); }},
        {"component disabled", [](Tree& t) { t.ma->setEnabled(false); }},
        {"component added", [](Tree& t) { t.b->AddComponent<Marker>(); }},
        {"second component on an object with a marked child", [](Tree& t) { t.a->AddComponent<Marker>(); }},
        {"component of a derived class added", [](Tree& t) { t.child->AddComponent<DerivedMarker>(); }},
        {"derived component added and destroyed, then added again",
         [](Tree& t) {
             // The look-up between the destroy and the next add gives the world a newer answer to
             // remember, which the second add must then outdate.
             World::DestroyImmediate(t.b->AddComponent<DerivedMarker>());
             (void)World::Get().FindAllActive<Marker>();
             t.a->AddComponent<DerivedMarker>();
         }},
        {"many marked objects",
         [](Tree& t) {
             for (int i = 0; i < 100; ++i) GameObject::Create("M", &t.b->transform())->AddComponent<Marker>();
         }},
        {"marked objects in a deep chain, first marker switched off",
         [](Tree& t) {
             Engine::Transform* at = &t.child->transform();
             // Each new object becomes the next one's parent, so only the fifth level below child
             // gets a marker.
             for (int i = 0; i < 5; ++i) at = &GameObject::Create("Deep", at)->transform();
             at->gameObject()->AddComponent<Marker>();
             t.ma->setEnabled(false);
         }},
        {"object created", [](Tree&) { GameObject::Create("New")->AddComponent<Marker>(); }},
        {"child created", [](Tree& t) { GameObject::Create("Kid", &t.b->transform())->AddComponent<Marker>(); }},
        {"destroy queued", [](Tree& t) { World::Destroy(t.ma); }},
        {"object destroyed at once", [](Tree& t) { World::DestroyImmediate(t.a); }},
        {"component destroyed at once", [](Tree& t) { World::DestroyImmediate(t.mb); }},
        {"re-parented", [](Tree& t) { t.child->transform().SetParent(&t.b->transform()); }},
        {"made a root", [](Tree& t) { t.child->transform().SetParent(nullptr); }},
        {"siblings reordered", [](Tree& t) { t.a->transform().SetAsLastSibling(); }},
        {"kept across loads", [](Tree& t) { World::Get().DontDestroyOnLoad(t.b); }},
        {"scene added", [](Tree&) { World::Get().CreateScene("Second"); GameObject::Create("There")->AddComponent<Marker>(); }},
    };
    for (const auto& c : cases) {
        Engine::ResetAll();
        World::Get().CreateScene("Test");
        Tree t{};
        t.a = GameObject::Create("A");
        t.b = GameObject::Create("B");
        t.child = GameObject::Create("Child", &t.a->transform());
        t.ma = t.a->AddComponent<Marker>();
        t.mb = t.b->AddComponent<Marker>();
        t.mc = t.child->AddComponent<Marker>();
        // Remembered before the change.
        ASSERT_EQ(World::Get().FindAllActive<Marker>(), Scan()) << c.change;
        // ASSERT ends the whole test, later cases included: without a correct starting answer the
        // comparisons below prove nothing.
        ASSERT_EQ(World::Get().FindFirstActive<Marker>(), ScanFirst()) << c.change;
        c.apply(t);
        EXPECT_EQ(World::Get().FindAllActive<Marker>(), Scan()) << c.change;
        EXPECT_EQ(World::Get().FindFirstActive<Marker>(), ScanFirst()) << c.change;
        // Matters most for "destroy queued", where ma is still pending during the first
        // comparison.
        World::Get().FlushDestroys();
        EXPECT_EQ(World::Get().FindAllActive<Marker>(), Scan()) << c.change << ", after the destroys";
        EXPECT_EQ(World::Get().FindFirstActive<Marker>(), ScanFirst()) << c.change << ", after the destroys";
    }
}
