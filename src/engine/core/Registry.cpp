/*
 * Turns content JSON into the fields of components and data assets. ParseContentJson builds the
 * document, ApplyFields walks its keys, TypeInfo finds the setter for each key in the type or its
 * bases, and the FromJson overloads check and convert the value. References to scene objects are
 * not resolved here: ReadRef queues them in the LoadContext with callbacks to run later. Errors
 * travel up as ContentError, gaining the field and type name on the way.
 */
#include "engine/core/Registry.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"

#include <climits>
#include <cmath>
#include <unordered_map>

namespace Engine {
namespace {
// byName owns the entries and byType points at the same ones, so an entry has to be in both to be
// found either way.
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// The tables are built on the first call, so types may register from static initialisers in other
// source files whatever order those run in.
Tables& T() {
    static Tables t;
    return t;
}
// NameOf returns a reference, so the answer for an unregistered type needs a string that outlives
// the call.
const std::string kEmpty;
}  // namespace

TypeInfo& ComponentRegistry::Add(TypeInfo info) {
    auto& t = T();
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Moving the unique_ptr into the map leaves the TypeInfo itself where it is, so this pointer
    // and the returned reference stay good for as long as the entry does.
    TypeInfo* raw = owned.get();
    t.byType[raw->type] = raw;
    t.byName[raw->name] = std::move(owned);
    return *raw;
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

const std::string& ComponentRegistry::NameOf(const Component& c) {
    // typeid on a reference gives the dynamic type, so the most derived class is looked up even
    // when the caller holds a plain Component.
    const TypeInfo* info = Find(std::type_index(typeid(c)));
    return info ? info->name : kEmpty;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, _] : T().byName) out.push_back(n);
    return out;
}

// The type's own fields are tried before those of its bases, so a derived field hides a base field
// of the same name. False means that no type in the chain knows the name; a value of the wrong
// kind is reported by the setter throwing.
bool TypeInfo::SetField(void* self, const std::string& n, const Json& value, LoadContext& ctx) const {
    for (const auto& f : fields)
        if (f.name == n) {
            f.set(self, value, ctx);
            return true;
        }
    // The base's setters expect a pointer to the base part, which may lie at another address than
    // self, hence toBase. Bases that were never registered are passed over.
    for (const auto& b : bases)
        if (const TypeInfo* bi = ComponentRegistry::Find(b.type); bi && bi->SetField(b.toBase(self), n, value, ctx))
            return true;
    return false;
}

bool TypeInfo::HasChecks() const {
    if (!checks.empty()) return true;
    for (const auto& b : bases)
        if (const TypeInfo* bi = ComponentRegistry::Find(b.type); bi && bi->HasChecks()) return true;
    return false;
}

// Stops at the first failure, own checks before those of the bases, and returns an empty string
// when all pass. typeName is handed down unchanged, so a failed check on an inherited field still
// names the type the caller asked about.
std::string TypeInfo::FailedCheck(void* self, const std::string& typeName) const {
    for (const auto& c : checks)
        if (std::string why = c.why(self); !why.empty()) return "field \"" + c.field + "\" of " + typeName + ": " + why;
    for (const auto& b : bases)
        if (const TypeInfo* bi = ComponentRegistry::Find(b.type))
            if (std::string why = bi->FailedCheck(b.toBase(self), typeName); !why.empty()) return why;
    return {};
}

// Own methods win over inherited ones. The result points into the type's method list, so it holds
// only while that list is left alone; PersistentEvent keeps such pointers.
const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    for (const auto& b : bases)
        if (const TypeInfo* bi = ComponentRegistry::Find(b.type))
            if (const MethodInfo* m = bi->FindMethod(n)) return m;
    return nullptr;
}

// Applies the keys one by one without rollback: when one throws, the fields set before it keep
// their new values. Reserved keys are left for the caller, and any other key without a matching
// field is an error.
void ApplyFields(const TypeInfo& info, void* self, const Json& fields, LoadContext& ctx,
                 std::initializer_list<const char*> reserved) {
    if (!fields.is_object()) throw ContentError("fields of " + info.name + " must be a JSON object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool skip = false;
        for (const char* r : reserved) skip = skip || it.key() == r;
        if (skip) continue;
        // ReadRef copies this into the pending entry, so that a reference resolved later can still
        // be traced to its field.
        ctx.currentField = it.key();
        try {
            if (!info.SetField(self, it.key(), it.value(), ctx))
                throw ContentError("unknown field \"" + it.key() + "\" of " + info.name);
        } catch (const ContentError& e) {
            std::string what = e.what();
            // The unknown-field text already names key and type, so it passes unchanged; other
            // messages get that prefix below. rfind with position 0 matches only at the start of
            // the text.
            if (what.rfind("unknown field", 0) == 0) throw;
            throw ContentError("field \"" + it.key() + "\" of " + info.name + ": " + what);
        } catch (const nlohmann::json::exception& e) {
            throw ContentError("field \"" + it.key() + "\" of " + info.name + ": " + JsonErrorText(e));
        }
    }
}

// ---------------------------------------------------------------- parsing

namespace {
// Builds the document from the parser's events, as nlohmann's own DOM parser does, and refuses what a
// content file must not hold as soon as it is read: a key twice in one object (the parser would keep
// the last silently) and brackets nested deeper than kMaxContentNesting. (The library's parser with a
// callback does both too, but looks through the whole parent at the end of every object: loading
// took time in the square of the number of objects.)
class ContentDom : public ContentSaxErrors {
public:
    explicit ContentDom(Json& root) : root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(v); }
    bool string(Json::string_t& v) { return Add(std::move(v)); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        Level& top = stack.back();
        // emplace puts a null under the key and changes nothing if the key exists, which is how a
        // repeat is noticed. The value arrives with the next event and is written through slot.
        auto [it, fresh] = top.value->get_ref<Json::object_t&>().emplace(k, nullptr);
        if (!fresh) {
            refusal = KeyTwiceText(k, Pointer());
            return false;
        }
        top.key = std::move(k);
        slot = &it->second;
        return true;
    }

private:
    struct Level {
        // Points into the parent's storage. That is sound because a parent array grows only after
        // its open child was closed and popped, so no pointer on the stack outlives a
        // reallocation.
        Json* value;
        std::string key;    // objects: the key being read
        std::size_t index;  // arrays: the number of elements so far
    };
    Json& root;
    std::vector<Level> stack;
    Json* slot = nullptr;  // the value of the key just read

    // Puts a value where the parser stands: at the root, at the end of the open array, or under
    // the key just read. It returns the stored value's address, which Open needs to push the new
    // level.
    template <class V>
    Json* Place(V&& v) {
        if (stack.empty()) {
            root = Json(std::forward<V>(v));
            return &root;
        }
        Level& top = stack.back();
        if (top.value->is_array()) {
            ++top.index;
            auto& array = top.value->get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *slot = Json(std::forward<V>(v));
        return slot;
    }
    template <class V>
    bool Add(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(Json::value_t type) {
        // Tested before anything is placed; returning false makes the parser stop at once.
        if (stack.size() >= static_cast<std::size_t>(kMaxContentNesting)) {
            refusal = "nests deeper than " + std::to_string(kMaxContentNesting) + " levels of brackets";
            return false;
        }
        Json* v = Place(type);
        stack.push_back({v, {}, 0});
        return true;
    }
    bool Close() {
        stack.pop_back();
        return true;
    }
    // Where the parser is, as a JSON pointer ("/objects/0/children/3").
    std::string Pointer() const {
        std::string p;
        // The innermost level is left out, so the path names the container being read. index was
        // already raised for the element in progress, hence the minus one: a repeated key in the
        // first entry of "objects" has index 1 and reads "/objects/0".
        for (size_t i = 0; i + 1 < stack.size(); ++i)
            p += "/" + (stack[i].value->is_array() ? std::to_string(stack[i].index - 1) : stack[i].key);
        return p.empty() ? "the top" : p;
    }
};
}  // namespace

Json ParseContentJson(const std::string& text, const std::string& fileName) {
    Json j;
    ContentDom dom(j);
    // A refusal by the handler and malformed text both end here; the general wording is used only
    // when the handler left no reason.
    if (!Json::sax_parse(text, &dom) || !dom.refusal.empty())
        throw ContentError(fileName + ": " + (dom.refusal.empty() ? std::string("cannot be read") : dom.refusal));
    return j;
}

std::string JsonErrorText(const std::exception& e) {
    std::string what = e.what();
    // The library starts its messages with a bracketed id such as "[json.exception.type_error.302]
    // "; only the text after it is kept. A message without "] " is returned whole.
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    return what;
}

std::string KeyTwiceText(const std::string& key, const std::string& at) {
    return "the key \"" + key + "\" appears twice in one object (at " + at + ")";
}

std::string ShortDump(const Json& j) {
    std::string text = j.dump();
    // 57 bytes plus the three dots keep the result at 60.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// ---------------------------------------------------------------- values

namespace {
// A number within the content range, as a double.
double ContentNumber(const Json& j) {
    if (!j.is_number()) throw ContentError("expected a number, got " + ShortDump(j));
    const double v = j.get<double>();
    // NaN compares false with any limit, so the range test alone would let it through.
    if (!std::isfinite(v) || std::fabs(v) > kMaxContentNumber)
        throw ContentError("the number " + ShortDump(j) + " is outside the range -1000000 to 1000000");
    return v;
}

int64_t ContentInteger(const Json& j, int64_t lowest, int64_t highest) {
    if (!j.is_number_integer()) throw ContentError("expected an integer, got " + ShortDump(j));
    // An unsigned value above INT64_MAX would turn negative in the conversion. Held at INT64_MAX
    // instead, 9223372036854775808 fails the range test of an int field as too large.
    const bool tooBig = j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    const int64_t v = tooBig ? INT64_MAX : j.get<int64_t>();
    if (v < lowest || v > highest)
        throw ContentError("the integer " + ShortDump(j) + " is outside the range " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
    return v;
}

template <int N>
void ReadFloats(const Json& j, float* out, int minCount) {
    // out must have room for N floats. Elements the array does not give keep what the caller put
    // there, which is how the optional ones get their defaults.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        throw ContentError("expected an array of " + std::to_string(minCount) + " to " + std::to_string(N) + " numbers, got " + ShortDump(j));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw ContentError("expected numbers, got " + ShortDump(j));
        out[i] = static_cast<float>(ContentNumber(j[i]));
    }
}
}  // namespace

void FromJson(const Json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throw ContentError("expected true or false, got " + ShortDump(j));
    out = j.get<bool>();
}
// The limits are those of int, so the cast cannot lose anything.
void FromJson(const Json& j, int& out, LoadContext&) { out = static_cast<int>(ContentInteger(j, INT_MIN, INT_MAX)); }
void FromJson(const Json& j, int64_t& out, LoadContext&) { out = ContentInteger(j, INT64_MIN, INT64_MAX); }
void FromJson(const Json& j, float& out, LoadContext&) { out = static_cast<float>(ContentNumber(j)); }
void FromJson(const Json& j, double& out, LoadContext&) { out = ContentNumber(j); }
void FromJson(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw ContentError("expected a string, got " + ShortDump(j));
    out = j.get<std::string>();
}

void FromJson(const Json& j, Vector2& out, LoadContext&) {
    float v[2] = {0, 0};
    ReadFloats<2>(j, v, 2);
    out = {v[0], v[1]};
}
void FromJson(const Json& j, Vector3& out, LoadContext&) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [3, 4] gives (3, 4, 0).
    ReadFloats<3>(j, v, 2);
    out = {v[0], v[1], v[2]};
}
void FromJson(const Json& j, Vector4& out, LoadContext&) {
    float v[4] = {0, 0, 0, 0};
    ReadFloats<4>(j, v, 4);
    out = {v[0], v[1], v[2], v[3]};
}
void FromJson(const Json& j, Quaternion& out, LoadContext&) {
    // A number is a rotation about z in degrees; an array is Euler angles in degrees.
    if (j.is_number()) {
        out = RotationZ(static_cast<float>(ContentNumber(j)));
        return;
    }
    float v[3] = {0, 0, 0};
    ReadFloats<3>(j, v, 3);
    out = FromEuler({v[0], v[1], v[2]});
}
void FromJson(const Json& j, Color& out, LoadContext&) {
    // [r, g, b(, a)] in 0..1, or "#rrggbb" / "#rrggbbaa".
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw ContentError("bad colour \"" + s + "\"");
        unsigned long v = 0;
        try {
            v = std::stoul(s.substr(1), nullptr, 16);
        } catch (...) {
            throw ContentError("bad colour \"" + s + "\"");
        }
        // With eight digits the low byte is the alpha: "#ff000080" splits into ff0000 and 80,
        // which is 128 / 255, about 0.5.
        if (s.size() == 7) out = Color::Hex(static_cast<unsigned>(v));
        else out = Color::Hex(static_cast<unsigned>(v >> 8), (v & 0xff) / 255.0f);
        return;
    }
    // Alpha starts at 1, so [1, 0, 0] is opaque red.
    float v[4] = {1, 1, 1, 1};
    ReadFloats<4>(j, v, 3);
    out = {v[0], v[1], v[2], v[3]};
}
void FromJson(const Json& j, AssetReference& out, LoadContext&) {
    // Null means no asset and skips the address test below.
    if (j.is_null()) {
        out.address.clear();
        return;
    }
    if (!j.is_string()) throw ContentError("expected an asset address, got " + ShortDump(j));
    out.address = j.get<std::string>();
    if (!AssetPath::IsSafeAddress(out.address)) throw ContentError("asset address \"" + out.address + "\" is refused");
}
void FromJson(const Json& j, Json& out, LoadContext&) { out = j; }

void FromJson(const Json& j, PersistentEvent& out, LoadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected an array of calls");
    out.calls.clear();
    // The callbacks below keep pointers to elements of calls, so the list must not reallocate
    // while it fills. For the same reason it must stay in place and unchanged until the pending
    // references are resolved.
    out.calls.reserve(j.size());
    for (const auto& call : j) {
        if (!call.is_object() || !call.contains("target") || !call.contains("method"))
            throw ContentError("a call needs \"target\" and \"method\"");
        out.calls.emplace_back();
        out.calls.back().arg = call.value("arg", Json());
        PersistentEvent::Call* slot = &out.calls.back();
        std::string method = call["method"].get<std::string>();
        // Empty when the target is a plain path or names no component; the picker then takes the
        // object's first component.
        std::string typeName = call["target"].is_object() ? call["target"].value("component", "") : "";
        // Copied because ctx moves on to other objects before the callback runs, and its error
        // message must name this one.
        std::string file = ctx.fileName, path = ctx.objectPath;
        detail::ReadRef(
            call["target"], ctx,
            [slot, method, file, path](Object* o) {
                auto* c = dynamic_cast<Component*>(o);
                if (!c) return false;
                // The method is looked up on the component's actual type, which is known only once
                // the reference is resolved.
                const TypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
                const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
                if (!m)
                    throw ContentError(file + ": object \"" + path + "\": no method \"" + method + "\" on " +
                                       (info ? info->name : "an unregistered component"));
                slot->target = Ref<Component>(c);
                slot->method = m;
                return true;
            },
            [typeName](GameObject* go) -> Object* {
                for (const auto& c : go->components())
                    if (typeName.empty() || c->TypeName() == typeName) return c.get();
                return nullptr;
            });
    }
}

// Runs the calls from content first, then the listeners added by code. A call whose target is
// gone, or was never resolved, is skipped.
void PersistentEvent::Invoke() const {
    for (const auto& c : calls)
        if (Component* t = c.target.get(); t && c.method) c.method->call(t, c.arg);
    // Copy: a listener may add or remove listeners.
    auto copy = listeners;
    for (const auto& f : copy) f();
}

namespace detail {

Object* PickGameObject(GameObject* go) { return go; }

// Checks the form of a reference and queues it; nothing is looked up yet. Null queues nothing and
// leaves the field as it was. assign and pick run after this call has returned, so whatever they
// capture must live until then.
void ReadRef(const Json& j, LoadContext& ctx, std::function<bool(Object*)> assign, std::function<Object*(GameObject*)> pick) {
    if (j.is_null()) return;
    Json ref = j;
    // The short form "Canvas/Hud" becomes {"ref": "Canvas/Hud"}, so later steps see one shape.
    if (j.is_string()) ref = Json{{"ref", j}};
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
        throw ContentError("expected a reference {\"ref\": path}, got " + ShortDump(j));
    ctx.pending.push_back({ref, ctx.objectPath, ctx.currentField, std::move(assign), std::move(pick)});
}

// Loads an asset once per address and type and shares it while somebody holds it. The cache has
// weak pointers only, so an asset that was let go is read again on the next request. Null means
// that the type cannot be made as data or the text could not be read; bad content throws.
std::shared_ptr<void> LoadDataAsset(const std::string& address, std::type_index type) {
    static std::map<std::pair<std::string, std::type_index>, std::weak_ptr<void>> cache;
    auto key = std::make_pair(address, type);
    if (auto it = cache.find(key); it != cache.end())
        if (auto live = it->second.lock()) return live;
    const TypeInfo* info = ComponentRegistry::Find(type);
    if (!info || !info->makeData) return nullptr;
    auto text = AssetPath::ReadText(address);
    if (!text) return nullptr;
    Json j = ParseContentJson(*text, address);
    if (!j.is_object()) throw ContentError(address + ": not a JSON object");
    if (j.contains("type") && j["type"] != info->name)
        throw ContentError(address + ": is a " + j["type"].dump() + ", expected " + info->name);
    auto obj = info->makeData();
    LoadContext ctx;
    ctx.fileName = address;
    ctx.objectPath = address;
    try {
        ApplyFields(*info, obj.get(), j, ctx, {"type"});
    } catch (const ContentError& e) {
        throw ContentError(address + ": " + e.what());
    }
    // This context ends with the function, so a queued reference would never be resolved.
    if (!ctx.pending.empty()) throw ContentError(address + ": data assets cannot hold object references");
    // Stored only after every field was applied, so a load that threw is tried afresh next time.
    cache[key] = obj;
    return obj;
}

}  // namespace detail
}  // namespace Engine
