// Registry: the types that content files can name. Component types (created on objects of scenes and
// templates), data-asset types (configuration files such as the game's tuning assets) and plain value
// types used inside fields, each with its configured fields under their content names, plus named
// methods that configured events can call. Unknown types, fields and references fail the load with a
// message naming the file and the object path (see TemplateLoader).
//
// Registration happens at start-up through static registrars in each type's source file:
//   REGISTER_COMPONENT(FadeManager, "FadeManager") { t.Field("isAutoFadeIn", &FadeManager::isAutoFadeIn); }
#pragma once
#include "engine/core/Component.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

using Json = nlohmann::json;

// Thrown while reading a field; the loader adds the file and object path.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limits of what a content file may hold (all of them in ContentLimits.h).
inline constexpr double kMaxContentNumber = ContentLimits::kMaxNumber;
inline constexpr int kMaxContentNesting = ContentLimits::kMaxNesting;

// Parses the text of a content file: a syntax error names the file, the line and the column; a file
// that nests deeper than kMaxContentNesting is refused. Throws ContentError.
Json ParseContentJson(const std::string& text, const std::string& fileName);
// A JSON value for a message, cut after a few dozen characters.
std::string ShortDump(const Json& j);
// The JSON library's words without its code: "[json.exception.type_error.302] type must be number,
// but is string" reads "type must be number, but is string".
std::string JsonErrorText(const std::exception& e);
// The refusal of a key read twice in one object (`at`: where, as a JSON pointer).
std::string KeyTwiceText(const std::string& key, const std::string& at);

// What the readers of content text share: a syntax error, or a number too large for a double
// ("number overflow parsing '1e400'"), becomes the refusal, in the library's words.
struct ContentSaxErrors {
    std::string refusal;  // why the file is refused
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        refusal = JsonErrorText(e);
        return false;
    }
};

// Context of one file being loaded: references are recorded and resolved once every object exists.
struct TypeInfo;

struct LoadContext {
    std::string fileName;
    std::string objectPath;  // of the object whose fields are being read (for messages)
    struct Pending {
        Json ref;
        std::string objectPath;
        std::string field;
        std::function<bool(Object*)> assign;  // false when the target has the wrong type
        std::function<Object*(GameObject*)> pick;  // picks the component (or the object) on the target
    };
    std::vector<Pending> pending;
    // Instance-local context: the root of the file and objects/components by id.
    GameObject* root = nullptr;
    std::vector<GameObject*> roots;  // scene files
    std::map<std::string, Object*> ids;
    // Components whose type has checks, with their object's path: checked once references are resolved.
    struct Built {
        Component* component;
        const TypeInfo* info;
        std::string objectPath;
    };
    std::vector<Built> toCheck;
    std::string currentField;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, LoadContext& ctx)> set;
};

struct MethodInfo {
    std::string name;
    // Calls the method on `self` with the configured argument (null when the method takes none).
    std::function<void(Component* self, const Json& arg)> call;
    // The argument's type (void for none), so that callers with several candidate values can pick.
    std::type_index argType = typeid(void);
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> makeComponent;  // component types
    std::function<std::shared_ptr<void>()> makeData;             // data-asset and plain types
    std::function<bool(const Component*)> isInstance;
    uint32_t hooks = 0;
    // Base types whose fields and methods this type also has, with the pointer adjustment T* → B*.
    struct Base {
        std::type_index type;
        std::function<void*(void*)> toBase;
    };
    std::vector<Base> bases;
    // Checks of a whole built object of this type, once every reference of its file is resolved (a
    // reference may lead back to the object itself): each names its field and returns why the value is
    // unusable, or nothing when it is fine.
    struct Check {
        std::string field;
        std::function<std::string(void* self)> why;
    };
    std::vector<Check> checks;
    // Sets a field of this type or of a base type; false when no such field exists.
    bool SetField(void* self, const std::string& n, const Json& value, LoadContext& ctx) const;
    // Whether this type or a base type has checks; the first that fails, as "field \"F\" of TYPE: why"
    // (TYPE: this type's name), or empty.
    bool HasChecks() const;
    std::string FailedCheck(void* self) const { return FailedCheck(self, name); }
    std::string FailedCheck(void* self, const std::string& typeName) const;
    const MethodInfo* FindMethod(const std::string& n) const;
};

template <class T>
class TypeBuilder;

class ComponentRegistry {
public:
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static const std::string& NameOf(const Component& c);
    static TypeInfo& Add(TypeInfo info);
    static std::vector<std::string> Names();
};

// Applies every entry of `fields` (except the reserved keys) to `self` of type `info`.
void ApplyFields(const TypeInfo& info, void* self, const Json& fields, LoadContext& ctx,
                 std::initializer_list<const char*> reserved = {});

// ---------------------------------------------------------------- enum names in content
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
#define ENGINE_ENUM_NAMES(E, ...)                                                           \
    template <>                                                                             \
    struct Engine::EnumNames<E> {                                                           \
        static constexpr bool defined = true;                                               \
        static const std::vector<std::pair<std::string, E>>& Get() {                        \
            static const std::vector<std::pair<std::string, E>> names{__VA_ARGS__};         \
            return names;                                                                   \
        }                                                                                   \
    }

// ---------------------------------------------------------------- configured events
// A list of calls configured in content ([{"target": ref, "method": "Name", "arg": value}]) plus
// listeners added by code. Invoke() calls the configured targets that still exist, then the listeners.
class PersistentEvent {
public:
    void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke() const;
    size_t ConfiguredCount() const { return calls.size(); }

    struct Call {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        Json arg;
    };
    std::vector<Call> calls;
    std::vector<std::function<void()>> listeners;
};

// An address of an asset, resolved when used (templates, sprites, clips referenced from content).
struct AssetReference {
    std::string address;
    bool empty() const { return address.empty(); }
    bool operator==(const AssetReference&) const = default;
};

// ---------------------------------------------------------------- reading values
namespace detail {
Object* PickGameObject(GameObject* go);
void ReadRef(const Json& j, LoadContext& ctx, std::function<bool(Object*)> assign,
             std::function<Object*(GameObject*)> pick);
std::shared_ptr<void> LoadDataAsset(const std::string& address, std::type_index type);
}  // namespace detail

void FromJson(const Json& j, bool& out, LoadContext& ctx);
void FromJson(const Json& j, int& out, LoadContext& ctx);
void FromJson(const Json& j, int64_t& out, LoadContext& ctx);
void FromJson(const Json& j, float& out, LoadContext& ctx);
void FromJson(const Json& j, double& out, LoadContext& ctx);
void FromJson(const Json& j, std::string& out, LoadContext& ctx);
void FromJson(const Json& j, Vector2& out, LoadContext& ctx);
void FromJson(const Json& j, Vector3& out, LoadContext& ctx);
void FromJson(const Json& j, Vector4& out, LoadContext& ctx);
void FromJson(const Json& j, Quaternion& out, LoadContext& ctx);
void FromJson(const Json& j, Color& out, LoadContext& ctx);
void FromJson(const Json& j, AssetReference& out, LoadContext& ctx);
void FromJson(const Json& j, PersistentEvent& out, LoadContext& ctx);
void FromJson(const Json& j, Json& out, LoadContext& ctx);

template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void FromJson(const Json& j, E& out, LoadContext&) {
    if (j.is_number_integer()) {
        out = static_cast<E>(j.get<int>());
        return;
    }
    if constexpr (EnumNames<E>::defined) {
        if (j.is_string()) {
            for (const auto& [n, v] : EnumNames<E>::Get())
                if (n == j.get<std::string>()) {
                    out = v;
                    return;
                }
            throw ContentError("unknown value \"" + j.get<std::string>() + "\"");
        }
    }
    throw ContentError("expected an enumeration value, got " + ShortDump(j));
}

template <class T>
void FromJson(const Json& j, Ref<T>& out, LoadContext& ctx) {
    Ref<T>* target = &out;
    std::function<Object*(GameObject*)> pick;
    if constexpr (std::is_same_v<T, GameObject>) {
        pick = detail::PickGameObject;
    } else {
        std::string typeName = j.is_object() && j.contains("component") ? j["component"].get<std::string>() : "";
        pick = [typeName](GameObject* go) -> Object* {
            for (const auto& c : go->components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t) continue;
                if (!typeName.empty() && c->TypeName() != typeName) continue;
                return c.get();
            }
            return nullptr;
        };
    }
    detail::ReadRef(j, ctx, [target](Object* o) {
        T* t = dynamic_cast<T*>(o);
        *target = Ref<T>(t);
        return t != nullptr;
    }, pick);
}

template <class T>
void FromJson(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected an array");
    out.clear();
    out.reserve(j.size());  // references keep pointers into the vector: it must not grow later
    for (size_t i = 0; i < j.size(); ++i) {
        out.emplace_back();
        FromJson(j[i], out.back(), ctx);
    }
}

// A value that content may leave out: null (or no entry) keeps it empty.
template <class T>
void FromJson(const Json& j, std::optional<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    T value{};
    FromJson(j, value, ctx);
    out = std::move(value);
}

// Data assets and plain value types registered with REGISTER_DATA: a string is an asset address
// (shared, loaded through the asset catalogue), an object gives the fields inline.
template <class T>
void FromJson(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    const TypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(T)));
    if (!info) throw ContentError("type is not registered for content");
    if (j.is_string()) {
        out = std::static_pointer_cast<T>(detail::LoadDataAsset(j.get<std::string>(), typeid(T)));
        if (!out) throw ContentError("cannot load asset \"" + j.get<std::string>() + "\"");
        return;
    }
    auto obj = std::make_shared<T>();
    ApplyFields(*info, obj.get(), j, ctx, {"type"});
    out = obj;
}

template <class T, std::enable_if_t<std::is_class_v<T>, int> = 0>
void FromJsonPlain(const Json& j, T& out, LoadContext& ctx) {
    const TypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(T)));
    if (!info) throw ContentError("type is not registered for content");
    ApplyFields(*info, &out, j, ctx, {"type"});
}

// Plain registered structs held by value.
template <class T>
auto FromJson(const Json& j, T& out, LoadContext& ctx)
    -> std::enable_if_t<std::is_class_v<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Json>, void> {
    FromJsonPlain(j, out, ctx);
}

// ---------------------------------------------------------------- builders
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& i) : info(i) {}

    template <class F, class C>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info.fields.push_back({name, [member](void* self, const Json& v, LoadContext& ctx) {
                                   T* t = static_cast<T*>(self);
                                   FromJson(v, static_cast<C*>(t)->*member, ctx);
                               }});
        return *this;
    }
    // A field whose value is checked once read: `check` returns why the value is unusable (empty when
    // it is fine), and the load fails with that reason, naming the file, object and field.
    template <class F, class C, class Check>
    TypeBuilder& Field(const std::string& name, F C::*member, Check check) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info.fields.push_back({name, [member, check](void* self, const Json& v, LoadContext& ctx) {
                                   T* t = static_cast<T*>(self);
                                   FromJson(v, static_cast<C*>(t)->*member, ctx);
                                   if (std::string why = check(static_cast<C*>(t)->*member); !why.empty())
                                       throw ContentError(why);
                               }});
        return *this;
    }
    // A check of the built object that needs its references resolved: `why` returns the reason `field`'s
    // value is unusable (empty when it is fine). The load fails with it, naming file, object and field.
    template <class Why>
    TypeBuilder& Check(const std::string& field, Why why) {
        info.checks.push_back({field, [why](void* self) -> std::string { return why(*static_cast<T*>(self)); }});
        return *this;
    }
    // Methods that configured events may call: no argument, or one int/float/bool/string argument.
    TypeBuilder& Method(const std::string& name, void (T::*m)()) {
        info.methods.push_back({name, [m](Component* self, const Json&) { (static_cast<T*>(self)->*m)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Method(const std::string& name, void (T::*m)(A)) {
        info.methods.push_back({name, [m](Component* self, const Json& arg) {
                                    std::decay_t<A> a{};
                                    LoadContext ctx;
                                    if (!arg.is_null()) FromJson(arg, a, ctx);
                                    (static_cast<T*>(self)->*m)(a);
                                },
                                std::type_index(typeid(std::decay_t<A>))});
        return *this;
    }
    // This type also has the fields and methods of the registered base type B.
    template <class B>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        info.bases.push_back({std::type_index(typeid(B)), [](void* self) -> void* {
                                  return static_cast<B*>(static_cast<T*>(self));
                              }});
        return *this;
    }

private:
    TypeInfo& info;
};

template <class T>
TypeBuilder<T> RegisterComponentType(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
        info.makeComponent = [] { return std::make_unique<T>(); };
        info.hooks = HookMaskOf<T>();
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    }
    if constexpr (!std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>) {
        info.makeData = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    return TypeBuilder<T>(ComponentRegistry::Add(std::move(info)));
}

// Checks for Field(name, member, check): a number within [lo, hi], or above lo and within hi.
inline auto InRange(double lo, double hi) {
    return [lo, hi](double v) -> std::string {
        if (v >= lo && v <= hi) return {};
        return "the value " + FloatText::Shortest(static_cast<float>(v)) + " is outside the range " + FloatText::Shortest(static_cast<float>(lo)) + " to " + FloatText::Shortest(static_cast<float>(hi));
    };
}
inline auto AboveAndAtMost(double lo, double hi) {
    return [lo, hi](double v) -> std::string {
        if (v > lo && v <= hi) return {};
        return "the value " + FloatText::Shortest(static_cast<float>(v)) + " must be greater than " + FloatText::Shortest(static_cast<float>(lo)) + " and at most " + FloatText::Shortest(static_cast<float>(hi));
    };
}

// Runs registration code once, at start-up, before main().
struct TypeRegistrar {
    explicit TypeRegistrar(void (*fn)()) { fn(); }
};

#define ENGINE_REG_CONCAT2(a, b) a##b
#define ENGINE_REG_CONCAT(a, b) ENGINE_REG_CONCAT2(a, b)
// REGISTER_COMPONENT(Type, "Name") { t.Field(...); }   — also used for data-asset and plain types.
#define REGISTER_TYPE(T, NAME)                                                                      \
    static void ENGINE_REG_CONCAT(RegisterFields_, __LINE__)(::Engine::TypeBuilder<T> & t);         \
    static ::Engine::TypeRegistrar ENGINE_REG_CONCAT(registrar_, __LINE__)([] {                     \
        auto t = ::Engine::RegisterComponentType<T>(NAME);                                          \
        ENGINE_REG_CONCAT(RegisterFields_, __LINE__)(t);                                            \
    });                                                                                             \
    static void ENGINE_REG_CONCAT(RegisterFields_, __LINE__)([[maybe_unused]] ::Engine::TypeBuilder<T> & t)
#define REGISTER_COMPONENT(T, NAME) REGISTER_TYPE(T, NAME)
#define REGISTER_DATA(T, NAME) REGISTER_TYPE(T, NAME)

}  // namespace Engine
