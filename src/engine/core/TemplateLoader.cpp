/*
 * Turns the JSON of templates, stages and scenes into trees of objects. Whole files given as text
 * are streamed through a SAX reader that builds entries from the innermost outwards, while
 * templates named by address are parsed once, cached as documents and built recursively; both ways
 * end in the same Build. References met on the way are only recorded, and are resolved when every
 * object of their file exists, followed by the checks that depend on them. A failure is thrown as
 * a ContentError and ends at the TemplateLoader functions, which log or return it. Objects join
 * the world only after their file has built completely.
 */
#include "engine/core/TemplateLoader.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/LateNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <deque>
#include <map>

namespace Engine {
namespace {

using Json = nlohmann::json;

using ContentLimits::kMaxObjectDepth;

// Builds the entries of one file into the context `ctx`. A template instanced by an entry gets a
// Builder and a context of its own, so its ids and references are resolved within its own file;
// only the depth, the level and the object count carry over.
struct Builder {
    LoadContext& ctx;
    int depth = 0;  // templates instanced inside one another
    int level = 0;  // objects above the one being built, across templates
    struct Count {
        std::string file;  // the file being loaded
        std::size_t count = 0;  // objects built for it so far, its templates' objects included
    };
    // Shared by the Builders of one load, so a file that instances a large template many times
    // still reaches the object limit. Build dereferences it for each entry without a template, so
    // it must be set.
    Count* built = nullptr;

    // `streamed`: the entry's children, already built as the file was read (its "children" key is then
    // not in `e`).
    std::unique_ptr<GameObject> Build(const Json& e, const std::string& parentPath,
                                      std::vector<std::unique_ptr<GameObject>>* streamed = nullptr);
    // Applies the keys that any object may have. A key left out changes nothing, which lets an
    // instance entry or an override keep what the template set.
    void ApplyCommon(GameObject& go, const Json& e, const std::string& path);
    void AddComponents(GameObject& go, const Json& list, const std::string& path);
};

// LoadTemplateJson hands out pointers into this map. A std::map never moves its elements, so a
// document being built from stays in place while templates nested in it are added.
std::map<std::string, Json>& TemplateCache() {
    static std::map<std::string, Json> cache;
    return cache;
}

std::string Where(const LoadContext& ctx, const std::string& path) {
    return ctx.fileName + ": object \"" + path + "\": ";
}

// The value of `key` in the entry `e` (or `fallback` without one) when it has the type wanted;
// otherwise the load fails naming the field (`where` names the file and the object).
const Json* Typed(const Json& e, const char* key, Json::value_t type, const char* what, const std::string& where) {
    auto it = e.find(key);
    if (it == e.end()) return nullptr;
    // The JSON library stores a parsed 5 as number_unsigned, so comparing the type alone would
    // refuse it where an integer is wanted.
    const bool ok = type == Json::value_t::number_integer ? it->is_number_integer() : it->type() == type;
    if (!ok) throw ContentError(where + "field \"" + key + "\" must be " + what + ", got " + ShortDump(*it));
    return &*it;
}
std::string StringOf(const Json& e, const char* key, const std::string& where, const std::string& fallback = "") {
    const Json* v = Typed(e, key, Json::value_t::string, "a string", where);
    return v ? v->get<std::string>() : fallback;
}
// Empty when the key is absent, so that callers can tell "not given" from false and leave the
// present state alone.
std::optional<bool> BoolOf(const Json& e, const char* key, const std::string& where) {
    const Json* v = Typed(e, key, Json::value_t::boolean, "true or false", where);
    return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

// A misspelt key fails the load instead of being ignored without a word.
void CheckKeys(const Json& e, std::initializer_list<const char*> allowed, const LoadContext& ctx, const std::string& path) {
    for (auto it = e.begin(); it != e.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) throw ContentError(Where(ctx, path) + "unknown key \"" + it.key() + "\"");
    }
}

void Builder::ApplyCommon(GameObject& go, const Json& e, const std::string& path) {
    if (e.contains("layer")) {
        const Json& l = e["layer"];
        if (!l.is_number_integer() && !l.is_string())
            throw ContentError(Where(ctx, path) + "field \"layer\" must be a layer name or number, got " + ShortDump(l));
        int idx = l.is_number_integer() ? (l.is_number_unsigned() || std::abs(l.get<int64_t>()) > Layers::kMaxLayers ? -1 : l.get<int>())
                                        : Layers::NameToLayer(l.get<std::string>());
        if (idx < 0 || idx >= Layers::kMaxLayers)
            throw ContentError(Where(ctx, path) + "unknown layer " + ShortDump(l));
        go.layer = idx;
    }
    if (e.contains("tag")) go.tag = StringOf(e, "tag", Where(ctx, path));
    if (auto active = BoolOf(e, "active", Where(ctx, path))) go.SetActive(*active);
    // The values read through this context are plain vectors, a quaternion and a float, which
    // record no references, so it can be thrown away.
    LoadContext tmp;
    auto read = [&](const char* field, auto& value) {
        // The value readers don't know which object they serve, so the position is added here. `e`
        // is const and operator[] on it needs an existing key: test with contains() before calling
        // `read`.
        try {
            FromJson(e[field], value, tmp);
        } catch (const ContentError& err) {
            throw ContentError(Where(ctx, path) + "field \"" + field + "\": " + err.what());
        }
    };
    if (e.contains("position")) {
        Vector3 p;
        read("position", p);
        go.transform().setLocalPosition(p);
    }
    if (e.contains("rotation")) {
        Quaternion q;
        read("rotation", q);
        go.transform().setLocalRotation(q);
    }
    if (e.contains("scale")) {
        Vector3 s(1);
        // A single number scales all axes alike: 2 gives (2, 2, 2).
        if (e["scale"].is_number()) {
            float uniform = 1;
            read("scale", uniform);
            s = Vector3(uniform);
        } else {
            read("scale", s);
            // A scale of two numbers, such as [2, 3], ends as (2, 3, 1) whatever the reader left
            // in z, because the neutral scale is 1 and a zero would flatten the object.
            if (e["scale"].size() == 2) s.z = 1;
        }
        go.transform().setLocalScale(s);
    }
    // The id goes into the context of the file holding the entry, so an instance's id is visible
    // to the file that instances the template, not to the template itself. If an id is repeated,
    // the one written last stays.
    if (e.contains("id")) ctx.ids[StringOf(e, "id", Where(ctx, path))] = &go;
}

void Builder::AddComponents(GameObject& go, const Json& list, const std::string& path) {
    if (!list.is_array()) throw ContentError(Where(ctx, path) + "\"components\" must be an array");
    ObjectBuilding::ReserveComponents(go, list.size());
    for (const auto& ce : list) {
        if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string())
            throw ContentError(Where(ctx, path) + "a component needs a \"type\"");
        std::string type = ce["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::Find(type);
        // Data types and abstract component types are registered without makeComponent, so naming
        // one here is refused just like an unknown name.
        if (!info || !info->makeComponent)
            throw ContentError(Where(ctx, path) + "unknown component type \"" + type + "\"");
        Component* c = go.AddComponentRaw(info->makeComponent(), info->hooks);
        const std::string where = Where(ctx, path) + "component " + type + ": ";
        if (auto enabled = BoolOf(ce, "enabled", where)) c->setEnabled(*enabled);
        if (ce.contains("id")) ctx.ids[StringOf(ce, "id", where)] = c;
        // The field readers learn the object's path only from the context, so it must be set
        // before they run.
        ctx.objectPath = path;
        try {
            // The three reserved keys were dealt with above; without the list they would be looked
            // up as fields of the type.
            ApplyFields(*info, c, ce, ctx, {"type", "id", "enabled"});
        } catch (const ContentError& err) {
            throw ContentError(Where(ctx, path) + err.what());
        }
        // The check has to wait: a field may refer to an object that is not built yet.
        // ResolvePending runs it.
        if (info->HasChecks()) ctx.toCheck.push_back({c, info, path});
    }
}

// Fills in the references recorded while the file was built, then runs the queued checks. Call it
// after the last object exists and after `ctx.root` is set for a template or stage. `assign`
// writes through the address of the field, so the fields must not have moved since they were read.
void ResolvePending(LoadContext& ctx) {
    for (auto& p : ctx.pending) {
        std::string path = p.ref["ref"].get<std::string>();
        GameObject* target = nullptr;
        Object* picked = nullptr;
        if (!path.empty() && path[0] == '#') {
            // "#door" is looked up as "door" among the ids of this file only.
            auto it = ctx.ids.find(path.substr(1));
            if (it == ctx.ids.end())
                throw ContentError(Where(ctx, p.objectPath) + "field \"" + p.field + "\": no object with id \"" + path.substr(1) + "\"");
            if (auto* go = dynamic_cast<GameObject*>(it->second)) target = go;
            else if (auto* c = dynamic_cast<Component*>(it->second)) {
                // An id on a component names that component (or its object, for an object field).
                Object* onObject = p.pick(c->gameObject());
                // For an object field, `pick` returns the object itself, and that is used. For a
                // component field the named component is taken rather than the one `pick` would
                // find first, so an id can single out one of two components of the same type; a
                // component of the wrong type is refused by `assign` below.
                picked = dynamic_cast<GameObject*>(onObject) ? onObject : c;
            }
        } else if (ctx.root) {
            // In a template or stage, an empty path or "." means the root, and other paths are
            // searched from the root's transform, so they don't begin with the root's own name.
            target = (path.empty() || path == ".") ? ctx.root : nullptr;
            if (!target)
                if (Transform* t = ctx.root->transform().Find(path)) target = t->gameObject();
        } else {
            // A scene has no single root, so the first part of the path names one:
            // "Canvas/Hud/Title" looks for a root "Canvas" and then for "Hud/Title" beneath it. If
            // that root lacks the rest, the search goes on to the next root of the same name.
            size_t slash = path.find('/');
            std::string first = path.substr(0, slash);
            for (GameObject* r : ctx.roots) {
                if (r->name != first) continue;
                if (slash == std::string::npos) target = r;
                else if (Transform* t = r->transform().Find(path.substr(slash + 1))) target = t->gameObject();
                if (target) break;
            }
        }
        if (!picked) {
            if (!target)
                throw ContentError(Where(ctx, p.objectPath) + "field \"" + p.field + "\": no object at \"" + path + "\"");
            // The path gave an object; `pick` chooses the component of the field's type on it, or
            // the object itself.
            picked = p.pick(target);
            if (!picked)
                throw ContentError(Where(ctx, p.objectPath) + "field \"" + p.field + "\": \"" + path +
                                   "\" has no component of the expected type");
        }
        if (!p.assign(picked))
            throw ContentError(Where(ctx, p.objectPath) + "field \"" + p.field + "\": \"" + path + "\" has the wrong type");
    }
    ctx.pending.clear();
    // What only the resolved references tell (a joint tied to its own object's body, say).
    for (const auto& b : ctx.toCheck)
        if (std::string why = b.info->FailedCheck(b.component); !why.empty()) throw ContentError(Where(ctx, b.objectPath) + why);
    ctx.toCheck.clear();
}

// Returns the cached document for `address`, parsing it on first use. Null means that the text
// could not be read; bad content throws instead. Neither outcome is cached, so the next call tries
// again.
const Json* LoadTemplateJson(const std::string& address) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(address); it != cache.end()) return &it->second;
    auto text = AssetPath::ReadText(address);
    if (!text) return nullptr;
    Json j = ParseContentJson(*text, address);
    if (!j.is_object()) throw ContentError(address + ": not a JSON object");
    return &(cache[address] = std::move(j));
}

// Declared ahead because the two call each other: Build instances a template through this
// function, which runs Build on the template's own entry.
std::unique_ptr<GameObject> BuildTemplateRoot(const Json& e, const std::string& fileName, int depth, int level,
                                              Builder::Count* built);

// Makes one object with everything below it. The order matters: the template's tree comes first,
// then the entry's common keys, components and children on top of it, and the overrides last, so
// that each step can change or reach what the earlier ones made. `parentPath` serves messages
// only.
std::unique_ptr<GameObject> Builder::Build(const Json& e, const std::string& parentPath,
                                           std::vector<std::unique_ptr<GameObject>>* streamed) {
    if (!e.is_object()) throw ContentError(ctx.fileName + ": an object entry must be a JSON object (under \"" + parentPath + "\")");
    std::string name = StringOf(e, "name", ctx.fileName + ": an object under \"" + parentPath + "\": ");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // The outermost object has level 0, so exactly kMaxObjectDepth levels are accepted. This also
    // bounds the recursion through "children".
    if (level >= kMaxObjectDepth)
        throw ContentError(Where(ctx, path) + "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    std::unique_ptr<GameObject> go;
    if (e.contains("template")) {
        CheckKeys(e, {"template", "name", "layer", "tag", "active", "position", "rotation", "scale", "id", "overrides", "children", "components"}, ctx, path);
        std::string address = StringOf(e, "template", Where(ctx, path));
        // Stops a template that instances itself. The other limits would not catch one whose root
        // entry names its own file, because such an entry neither raises the level nor adds to the
        // object count.
        if (depth > 16) throw ContentError(Where(ctx, path) + "templates nest too deeply (a cycle?)");
        const Json* tj = LoadTemplateJson(address);
        if (!tj) throw ContentError(Where(ctx, path) + "cannot read template \"" + address + "\"");
        // The level is passed unchanged because the entry and the template's root are the same
        // object. The template returns with its own references resolved and its checks passed.
        go = BuildTemplateRoot(*tj, address, depth + 1, level, built);
        // A name in the entry renames the root. Without one the template's name stays, and the
        // path, built with an empty name, is made again for the messages that follow.
        if (!name.empty()) go->name = name;
        else path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
    } else {
        // "overrides" is not accepted here, since there is no template whose objects it could
        // change.
        CheckKeys(e, {"name", "layer", "tag", "active", "position", "rotation", "scale", "id", "components", "children"}, ctx, path);
        if (name.empty()) throw ContentError(ctx.fileName + ": an object under \"" + parentPath + "\" has no name");
        // (A template's root is counted as it is built, in the template's own file.)
        if (++built->count > ContentLimits::kMaxObjects) {
            const std::string limit = "more than " + std::to_string(ContentLimits::kMaxObjects) + " objects";
            // The limit may be passed inside a template, whose file is then not the one being
            // loaded. In that case the message names both files.
            if (ctx.fileName == built->file) throw ContentError(Where(ctx, path) + limit + " in one file");
            throw ContentError(built->file + ": " + limit + ", its templates' objects included (the last in \"" +
                               ctx.fileName + "\", object \"" + path + "\")");
        }
        go = ObjectBuilding::NewObject(name);
    }
    ApplyCommon(*go, e, path);
    if (e.contains("components")) AddComponents(*go, e["components"], path);
    // Children from the stream were built before their parent and only need attaching. In a cached
    // document they are still JSON and are built here.
    if (streamed) {
        ObjectBuilding::AppendChildren(go->transform(), *streamed);
    } else if (e.contains("children")) {
        if (!e["children"].is_array()) throw ContentError(Where(ctx, path) + "\"children\" must be an array");
        // Raised for the children only. An exception skips the decrement, which does no harm
        // because the whole load, this Builder included, is then given up.
        ++level;
        for (const auto& ce : e["children"]) ObjectBuilding::AppendChild(go->transform(), Build(ce, path));
        --level;
    }
    if (e.contains("overrides")) {
        const Json& overrides = e["overrides"];
        if (!overrides.is_array())
            throw ContentError(Where(ctx, path) + "field \"overrides\" must be an array, got " + ShortDump(overrides));
        for (const auto& o : overrides) {
            if (!o.is_object()) throw ContentError(Where(ctx, path) + "an override must be a JSON object, got " + ShortDump(o));
            const std::string where = Where(ctx, path) + "override: ";
            std::string sub = StringOf(o, "path", where);
            std::string type = StringOf(o, "component", where);
            GameObject* target = go.get();
            // For an instance at "Canvas/Menu", an override path of "Panel/Title" is reported as
            // "Canvas/Menu/Panel/Title". An empty path means the instance's root.
            std::string targetPath = sub.empty() ? path : path + "/" + sub;
            if (!sub.empty()) {
                Transform* t = go->transform().Find(sub);
                if (!t) throw ContentError(Where(ctx, path) + "override: no object at \"" + sub + "\"");
                target = t->gameObject();
            }
            // Since `ctx` belongs to the outer file, an "id" given here lets that file refer to an
            // object inside the template.
            if (const Json* common = Typed(o, "object", Json::value_t::object, "a JSON object", where)) {
                ApplyCommon(*target, *common, targetPath);
            }
            // An override may change only the object's common keys and name no component.
            if (type.empty()) continue;
            Component* comp = nullptr;
            // The loop doesn't stop at a match, so among several components of this type the last
            // one is changed.
            for (const auto& c : target->components())
                if (c->TypeName() == type) comp = c.get();
            if (!comp) throw ContentError(Where(ctx, targetPath) + "override: no component \"" + type + "\"");
            const TypeInfo* info = ComponentRegistry::Find(type);
            ctx.objectPath = targetPath;
            try {
                const Json* fields = Typed(o, "fields", Json::value_t::object, "a JSON object", where);
                // There are no reserved keys here: every key in "fields" is taken as a field name.
                // References among them are recorded in this file's context, so their paths and
                // ids are those of the outer file, not the template's.
                ApplyFields(*info, comp, fields ? *fields : Json::object(), ctx);
            } catch (const ContentError& err) {
                throw ContentError(Where(ctx, targetPath) + err.what());
            }
            // The template's own checks ran before these values were set, so the component is
            // queued again.
            if (info->HasChecks()) ctx.toCheck.push_back({comp, info, targetPath});
        }
    }
    return go;
}

// Builds a template's document as a unit: a fresh context keeps its ids and references apart from
// those of the file that instances it, and everything is resolved before the root is returned.
std::unique_ptr<GameObject> BuildTemplateRoot(const Json& e, const std::string& fileName, int depth, int level,
                                              Builder::Count* built) {
    LoadContext ctx;
    ctx.fileName = fileName;
    Builder b{ctx, depth, level, built};
    auto go = b.Build(e, "");
    // Must come before ResolvePending, which takes a context without a root for a scene and would
    // search its empty list of roots.
    ctx.root = go.get();
    ResolvePending(ctx);
    return go;
}


std::string JoinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Builds the objects of a template, stage or scene file as its text is read. Each object entry's own
// keys are gathered into a small document, and the entry is built, and that document dropped, as soon
// as its closing brace is read; its children, read before it, are built one by one the same way. So
// the document of the whole file never exists at once: it took more memory than the objects built
// from it, several times the file's size. Refuses what the content parser refuses (a key twice in
// one object, brackets nested too deep, a syntax error), with the same messages.
class EntryStream : public ContentSaxErrors {
public:
    EntryStream(Builder& b, const std::string& fileText, bool sceneFile) : builder(b), text(fileText), scene(sceneFile) {}

    std::unique_ptr<GameObject> root;                // template and stage files
    std::vector<std::unique_ptr<GameObject>> roots;  // scene files

    void Run() {
        if (!Json::sax_parse(text, this) || !refusal.empty())
            throw ContentError(File() + ": " + (refusal.empty() ? std::string("cannot be read") : refusal));
        // Reached for {} and also for {"objects": 5}: `sawObjects` is set only when an array opens
        // under that key.
        if (scene && !sawObjects) throw NotAScene();
    }

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(Json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Scalar(v); }
    bool string(Json::string_t& v) { return Scalar(std::move(v)); }
    bool binary(Json::binary_t& v) { return Scalar(Json::binary(std::move(v))); }

    bool start_object(std::size_t) {
        // Each opening brace is counted, whether it starts an entry or a plain value, because
        // `ordinal` identifies an entry by the number of its brace in the file.
        ++opened;
        CheckNesting();
        if (stack.empty()) {
            if (scene) stack.push_back({Kind::Scene, &sceneKeys});
            else PushEntry("", 0);
            return true;
        }
        if (stack.back().kind == Kind::Entries) {
            Level& list = stack.back();
            ++list.index;
            PushEntry(list.path, list.level);
            return true;
        }
        // Any other object belongs to a field's value. It goes into the document of its entry, and
        // the following keys fill it through the pointer.
        Json* v = Place(Json::value_t::object);
        stack.push_back({Kind::Value, v});
        return true;
    }
    bool start_array(std::size_t) {
        CheckNesting();
        if (stack.empty()) throw scene ? NotAScene() : ContentError(File() + ": not a JSON object");
        Level& top = stack.back();
        if (top.kind == Kind::Entries) {
            ++top.index;
            throw NotAnEntry(top.path);
        }
        if (top.kind == Kind::Entry && entries.back().childrenKey) {
            // The children are not stored in the entry's document. If "children" holds something
            // other than an array, it stays in `keys`, and Build refuses it.
            EntryState& e = entries.back();
            e.childrenKey = false;
            e.streamed = true;
            // key() has already put a null under "children"; if it stayed, Build would find a key
            // it expects to be absent. `slot` dangles from here until the next key sets it.
            e.keys.erase("children");
            // The path is needed now, as the children are built before this entry is.
            const std::string path = PathOf(e);
            stack.push_back({Kind::Entries, nullptr, {}, 0, path, e.level + 1});
            return true;
        }
        if (top.kind == Kind::Scene && objectsKey) {
            objectsKey = false;
            sawObjects = true;
            sceneKeys.erase("objects");
            stack.push_back({Kind::Entries, nullptr, {}, 0, "", 0});
            return true;
        }
        Json* v = Place(Json::value_t::array);
        stack.push_back({Kind::Value, v});
        return true;
    }
    bool end_array() {
        stack.pop_back();
        return true;
    }
    // Closing an entry's brace is what builds it: by then its keys are complete and its children
    // are finished. The object then moves to the parent entry, or becomes a root when no entry is
    // left open.
    bool end_object() {
        const Kind kind = stack.back().kind;
        stack.pop_back();
        if (kind != Kind::Entry) return true;
        EntryState& e = entries.back();
        // Entries don't close inside a recursive call of Build, so the level is set by hand. Build
        // tests it against the depth limit and hands it on to templates.
        builder.level = e.level;
        std::unique_ptr<GameObject> go = builder.Build(e.keys, e.parentPath, e.streamed ? &e.children : nullptr);
        entries.pop_back();
        if (!entries.empty()) {
            entries.back().children.push_back(std::move(go));
        } else if (scene) {
            // ResolvePending searches these pointers by name. They stay valid as `roots` grows,
            // because only the owning pointers move.
            builder.ctx.roots.push_back(go.get());
            roots.push_back(std::move(go));
        } else {
            root = std::move(go);
        }
        return true;
    }
    bool key(Json::string_t& k) {
        Level& top = stack.back();
        // A streamed key was erased from its object, so emplace alone would take a second one as
        // new. The flags still remember it: {"children": [], "children": 3} is refused at the
        // second key.
        const bool streamedTwice = (top.kind == Kind::Entry && k == "children" && entries.back().streamed) ||
                                   (top.kind == Kind::Scene && k == "objects" && sawObjects);
        auto [it, fresh] = top.value->get_ref<Json::object_t&>().emplace(k, nullptr);
        if (!fresh || streamedTwice)
            throw ContentError(File() + ": " + KeyTwiceText(k, Pointer()));
        if (top.kind == Kind::Entry) entries.back().childrenKey = k == "children";
        if (top.kind == Kind::Scene) objectsKey = k == "objects";
        // Moved only now, since the comparisons above and the message still need `k`.
        top.key = std::move(k);
        slot = &it->second;
        return true;
    }

private:
    enum class Kind {
        Value,    // an object or array inside an entry's keys: part of its document
        Entry,    // an object entry
        Entries,  // the "children" of an entry, or the "objects" of a scene file
        Scene,    // the top of a scene file
    };
    // One for each open bracket, so the size of the stack is the nesting depth that CheckNesting
    // tests.
    struct Level {
        Kind kind;
        Json* value;             // Value, Entry, Scene: the object or array being filled
        std::string key;         // objects: the key being read
        std::size_t index = 0;   // arrays: the number of elements so far
        std::string path;        // Entries: the path of the entry they belong to
        int level = 0;           // Entries: the object level of their entries
    };
    struct EntryState {
        Json keys = Json::object();  // everything but the streamed children
        std::vector<std::unique_ptr<GameObject>> children;
        std::string parentPath;
        int level = 0;
        std::size_t ordinal = 0;  // the number of its opening brace in the file
        bool childrenKey = false;  // the key just read is "children"
        bool streamed = false;     // its children came as a stream
    };

    Builder& builder;
    const std::string& text;
    bool scene;
    std::vector<Level> stack;
    // A deque, because each Entry level on the stack points at the `keys` of its state; a vector
    // would move the states when a nested entry is added.
    std::deque<EntryState> entries;  // the entries being read, outermost first
    // Holds the other top-level keys of a scene, so that one given twice is noticed. No object is
    // built from them.
    Json sceneKeys = Json::object();
    bool objectsKey = false, sawObjects = false;
    Json* slot = nullptr;  // the value of the key just read
    std::size_t opened = 0;
    std::optional<LateNames> late;

    const std::string& File() const { return builder.ctx.fileName; }
    ContentError NotAScene() const { return ContentError(File() + ": a scene file is {\"objects\": [...]}"); }
    ContentError NotAnEntry(const std::string& parentPath) const {
        return ContentError(File() + ": an object entry must be a JSON object (under \"" + parentPath + "\")");
    }

    // Called before the new level is pushed, so kMaxContentNesting open brackets are allowed and
    // the next one is refused.
    void CheckNesting() const {
        if (stack.size() >= static_cast<std::size_t>(kMaxContentNesting))
            throw ContentError(File() + ": nests deeper than " + std::to_string(kMaxContentNesting) + " levels of brackets");
    }
    void PushEntry(const std::string& parentPath, int level) {
        EntryState& e = entries.emplace_back();
        // `parentPath` may be a string inside `stack`. It has to be copied before the push_back
        // below, which can move the stack's storage.
        e.parentPath = parentPath;
        e.level = level;
        e.ordinal = opened;
        stack.push_back({Kind::Entry, &e.keys});
    }
    template <class V>
    bool Scalar(V&& v) {
        if (stack.empty()) throw scene ? NotAScene() : ContentError(File() + ": not a JSON object");
        if (stack.back().kind == Kind::Entries) {
            ++stack.back().index;
            throw NotAnEntry(stack.back().path);
        }
        Place(std::forward<V>(v));
        return true;
    }
    // Stores a value where the parser stands, at the end of the open array or under the key just
    // read, and returns its address. The address holds while the value is being filled, because a
    // sibling can be added only after it has closed.
    template <class V>
    Json* Place(V&& v) {
        Level& top = stack.back();
        if (top.kind == Kind::Value && top.value->is_array()) {
            ++top.index;
            auto& array = top.value->get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        if (top.kind == Kind::Entry) entries.back().childrenKey = false;
        if (top.kind == Kind::Scene) objectsKey = false;
        *slot = Json(std::forward<V>(v));
        return slot;
    }
    // The path of an entry whose children start, as Build will make it: its name, else its template's.
    std::string PathOf(const EntryState& e) {
        std::string name, address;
        if (auto it = e.keys.find("name"); it != e.keys.end() && it->is_string()) name = it->get<std::string>();
        if (auto it = e.keys.find("template"); it != e.keys.end() && it->is_string()) address = it->get<std::string>();
        // For {"children": [...], "name": "Menu"} the name is still unread when the children
        // start. The whole text is then read a second time to collect such names, once per file at
        // most; later entries use the same result.
        if (name.empty()) {  // it may come after the children
            if (!late) {
                late.emplace(scene);
                Json::sax_parse(text, &*late);
            }
            if (auto it = late->found.find(e.ordinal); it != late->found.end()) {
                name = it->second.name;
                if (address.empty()) address = it->second.address;
            }
        }
        // As in Build, an instance without a name goes by the name of its template's root.
        if (name.empty() && !address.empty())
            if (const Json* tj = LoadTemplateJson(address); tj && tj->is_object())
                if (auto it = tj->find("name"); it != tj->end() && it->is_string()) name = it->get<std::string>();
        return JoinPath(e.parentPath, name);
    }
    // Where the parser is, as a JSON pointer ("/objects/0/children/3").
    std::string Pointer() const {
        std::string p;
        // The innermost level is left out, as it is the object holding the repeated key. For the
        // fourth child of the first root, the levels give "objects", index 1, "children" and index
        // 4, hence "/objects/0/children/3": an index counts the elements begun, so it is one
        // ahead.
        for (size_t i = 0; i + 1 < stack.size(); ++i) {
            const Level& l = stack[i];
            const bool array = l.kind == Kind::Entries || (l.kind == Kind::Value && l.value->is_array());
            p += "/" + (array ? std::to_string(l.index - 1) : l.key);
        }
        return p.empty() ? "the top" : p;
    }
};
}  // namespace

namespace {
// Runs `load`; a content error (which names the file itself) or an error of the JSON library (named
// here) is logged instead. False when the load failed.
template <class F>
bool LoggingErrors(const std::string& fileName, F&& load) {
    // Other exceptions, such as running out of memory, pass through to the caller.
    try {
        load();
        return true;
    } catch (const ContentError& e) {
        Log::Error(e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::Error(fileName + ": " + e.what());
    }
    return false;
}

// The objects of a whole file, built as its text is read (no document of the whole file): the root
// of a template or stage file, or the roots of a scene file. Throws ContentError.
struct StreamedFile {
    std::unique_ptr<GameObject> root;
    std::vector<std::unique_ptr<GameObject>> roots;
};
// `stream` refers to the text and the Builder, and the Builder to `ctx` and `built`, so all must
// outlive the run. If anything throws, the objects built so far are destroyed with the stream.
StreamedFile StreamFile(const std::string& jsonText, const std::string& fileName, bool sceneFile) {
    LoadContext ctx;
    ctx.fileName = fileName;
    Builder::Count built{fileName};
    Builder b{ctx, 0, 0, &built};
    EntryStream stream(b, jsonText, sceneFile);
    stream.Run();
    // Null for a scene file, which makes ResolvePending search `ctx.roots` instead.
    ctx.root = stream.root.get();
    ResolvePending(ctx);
    return {std::move(stream.root), std::move(stream.roots)};
}
}  // namespace

// Empty when the file is refused, with the error logged. The roots are returned to the caller
// without being attached to a scene or made live.
std::optional<BuiltScene> TemplateLoader::BuildScene(const std::string& jsonText, const std::string& fileName) {
    std::optional<BuiltScene> built;
    LoggingErrors(fileName, [&] { built = BuiltScene{StreamFile(jsonText, fileName, true).roots}; });
    return built;
}

namespace {
// Makes a built object live under `parent` (null: a root of the active scene).
GameObject* MakeLiveUnder(std::unique_ptr<GameObject> go, Transform* parent) {
    // Kept because ownership moves to the parent or the scene below.
    GameObject* raw = go.get();
    World& w = World::Get();
    if (parent) {
        ObjectBuilding::AppendChild(*parent, std::move(go));
        // Under a parent that isn't live, the object is attached but not made live here.
        if (ObjectBuilding::IsLive(parent->gameObject())) w.MakeLive(raw);
    } else {
        Scene* scene = w.activeScene() ? w.activeScene() : w.CreateScene("Untitled");
        w.AttachRoot(std::move(go), scene);
        w.MakeLive(raw);
    }
    return raw;
}

// Builds a new tree from a document already parsed. The document is only read, so one cached
// template serves any number of instances.
GameObject* InstantiateJson(const Json& j, const std::string& fileName, Transform* parent) {
    std::unique_ptr<GameObject> go;
    const bool built = LoggingErrors(fileName, [&] {
        Builder::Count count{fileName};
        go = BuildTemplateRoot(j, fileName, 0, 0, &count);
    });
    return built ? MakeLiveUnder(std::move(go), parent) : nullptr;
}

// Built as the text is read; null (and an error logged) on a bad file.
std::unique_ptr<GameObject> BuildText(const std::string& jsonText, const std::string& fileName) {
    std::unique_ptr<GameObject> go;
    LoggingErrors(fileName, [&] { go = StreamFile(jsonText, fileName, false).root; });
    return go;
}
}  // namespace

GameObject* TemplateLoader::InstantiateText(const std::string& jsonText, const std::string& fileName, Transform* parent) {
    std::unique_ptr<GameObject> go = BuildText(jsonText, fileName);
    return go ? MakeLiveUnder(std::move(go), parent) : nullptr;
}

GameObject* TemplateLoader::InstantiateText(std::string&& jsonText, const std::string& fileName, Transform* parent) {
    std::unique_ptr<GameObject> go = BuildText(jsonText, fileName);
    // Frees the text before the object goes live, so both don't take up memory together. Swapping
    // with a temporary gives up the buffer, which clear() need not do. The caller's string ends up
    // empty, even when the build failed.
    std::string().swap(jsonText);
    return go ? MakeLiveUnder(std::move(go), parent) : nullptr;
}

// The catch is there for errors in reading the template; InstantiateJson logs build errors itself
// and returns null. A file that cannot be read gives null with no message from here.
GameObject* TemplateLoader::Instantiate(const std::string& address, Transform* parent) {
    try {
        const Json* j = LoadTemplateJson(address);
        if (!j) return nullptr;
        return InstantiateJson(*j, address, parent);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// The pointer leads into the cache, so the caller doesn't own it. Null stands for an unreadable
// file as well as a malformed one, and only the latter is logged here.
const nlohmann::json* TemplateLoader::TemplateJson(const std::string& address) {
    try {
        return LoadTemplateJson(address);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// Does a full trial build, nested templates included, and drops the result without making it live.
// Returns nothing when the template is good, otherwise the reason. The documents it parsed stay in
// the cache.
std::optional<std::string> TemplateLoader::Validate(const std::string& address) {
    try {
        const Json* j = LoadTemplateJson(address);
        if (!j) return "cannot read " + address;
        Builder::Count built{address};
        BuildTemplateRoot(*j, address, 0, 0, &built);
        return std::nullopt;
    } catch (const ContentError& e) {
        return std::string(e.what());
    } catch (const nlohmann::json::exception& e) {
        return address + ": " + e.what();
    }
}

}  // namespace Engine
