// "Is this component a T?" is answered from a table per class after the first ask: the answers must be
// dynamic_cast's, for component classes and for interfaces, wherever the T sits inside the component,
// and while a component is being destroyed (its class then shrinks back through its bases).
#include "EngineFixture.h"
#include "engine/core/GameObject.h"

#include <string>

using Engine::Component;
using Engine::ComponentAs;
using Engine::GameObject;
using Engine::World;

namespace {
struct IWide {
    virtual ~IWide() = default;
    double payload[3] = {1, 2, 3};  // puts whatever follows further in
};
struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

class Plain : public Component {};
// The interfaces come first, so the Component part does not start where the object does.
class Both : public IWide, public INamed, public Component {
public:
    std::string Name() const override { return "both"; }
};
class Derived : public Both {};
class OnlyNamed : public Component, public INamed {
public:
    std::string Name() const override { return "named"; }
};

template <class T>
void ExpectLikeDynamicCast(Component* c, const char* what) {
    T* expected = dynamic_cast<T*>(c);
    // Twice: the first answer fills the table, the second comes from it.
    EXPECT_EQ(ComponentAs<T>(c), expected) << what;
    EXPECT_EQ(ComponentAs<T>(c), expected) << what << " (remembered)";
    const Component* cc = c;
    EXPECT_EQ(ComponentAs<T>(cc), expected) << what << " (const)";
}

// Asks its object, from its destructor, what it is: by then it is only a Watcher.
class Watcher : public Component {
public:
    ~Watcher() override;
    static inline bool sawDerived = false, sawWatcher = false;
};
class WatchedDerived : public Watcher {};
Watcher::~Watcher() {
    Component* self = this;
    sawDerived = ComponentAs<WatchedDerived>(self) != nullptr;
    sawWatcher = ComponentAs<Watcher>(self) == this;
}
}  // namespace

class ComponentCastTest : public EngineFixture {};

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryClassAndTarget) {
    GameObject* go = GameObject::Create("Host");
    Component* comps[] = {go->AddComponent<Plain>(), go->AddComponent<Both>(), go->AddComponent<Derived>(),
                          go->AddComponent<OnlyNamed>()};
    const char* names[] = {"Plain", "Both", "Derived", "OnlyNamed"};
    // Every class asked about every target, in an order that makes each table meet several classes.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 4; ++i) {
            ExpectLikeDynamicCast<Plain>(comps[i], names[i]);
            ExpectLikeDynamicCast<Both>(comps[i], names[i]);
            ExpectLikeDynamicCast<Derived>(comps[i], names[i]);
            ExpectLikeDynamicCast<OnlyNamed>(comps[i], names[i]);
            ExpectLikeDynamicCast<INamed>(comps[i], names[i]);
            ExpectLikeDynamicCast<IWide>(comps[i], names[i]);
            ExpectLikeDynamicCast<Component>(comps[i], names[i]);
        }
    // The interface pointer is usable, not only equal: the offsets of Both and OnlyNamed differ.
    EXPECT_EQ(ComponentAs<INamed>(comps[1])->Name(), "both");
    EXPECT_EQ(ComponentAs<INamed>(comps[2])->Name(), "both");
    EXPECT_EQ(ComponentAs<INamed>(comps[3])->Name(), "named");
    EXPECT_EQ(ComponentAs<IWide>(comps[2])->payload[2], 3.0);
    EXPECT_EQ(ComponentAs<INamed>(static_cast<Component*>(nullptr)), nullptr);
    // What the object hands out goes the same way.
    EXPECT_EQ(go->GetComponents<INamed>().size(), 3u);
    EXPECT_EQ(go->GetComponent<Both>(), comps[1]);
}

TEST_F(ComponentCastTest, AComponentBeingDestroyedIsOnlyWhatItStillIs) {
    for (const char* how : {"component destroyed at once", "object destroyed at once", "world reset"}) {
        GameObject* go = GameObject::Create("Host");
        auto* w = go->AddComponent<WatchedDerived>();
        // The table learns that the class is a WatchedDerived before it goes.
        ASSERT_EQ(go->GetComponent<WatchedDerived>(), w);
        if (std::string(how) == "component destroyed at once") World::DestroyImmediate(w);
        else if (std::string(how) == "object destroyed at once") World::DestroyImmediate(go);
        else World::Reset();
        EXPECT_FALSE(Watcher::sawDerived) << how;
        EXPECT_TRUE(Watcher::sawWatcher) << how;
        if (World::Get().activeScene() == nullptr) World::Get().CreateScene("Test");
    }
}
