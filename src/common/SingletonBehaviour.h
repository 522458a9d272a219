// SingletonBehaviour<T>: base of a component type with one instance, reached through T::Instance().
// The instance is found lazily (the first active T in the loaded scenes) and forgotten when it is
// destroyed, so after a scene reload the next use finds the new one. A type that must exist once calls
// CheckInstance() first when created: a duplicate destroys itself and the first instance stays.
// T declares `static constexpr const char* kFullTypeName` (its dotted full name, for the log).
#pragma once
#include "engine/app/Log.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <string>

namespace MyLib {

template <class T>
class SingletonBehaviour : public Engine::Component {
public:
    // The instance, or null after logging "<full type name> is nothing.".
    static T* Instance() {
        FindInstance();
        if (!instance) {
            std::string text(T::kFullTypeName);
            text.append(" is nothing.");
            Engine::Log::Error(text);
            return nullptr;
        }
        return instance.get();
    }

    static bool ExistsInstance() {
        FindInstance();
        return static_cast<bool>(instance);
    }

    static void FindInstance() {
        if (instance && instance->IsDestroying()) instance.reset();
        if (!instance) instance = Engine::World::Get().FindFirstActive<T>();
    }

    // True (and this component destroyed) when this is not the instance.
    bool CheckInstance() {
        T* current = Instance();
        if (current != static_cast<T*>(this)) {
            Engine::World::Destroy(this);
            return true;
        }
        return false;
    }

    void OnDestroy() override {
        if (instance.get() == static_cast<T*>(this)) instance.reset();
    }

private:
    static inline Engine::Ref<T> instance;
};

}  // namespace MyLib
