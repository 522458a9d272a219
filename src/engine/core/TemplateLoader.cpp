#include "engine/core/TemplateLoader.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <map>

namespace Engine {
namespace {

using Json = nlohmann::json;

using ContentLimits::kMaxObjectDepth;

struct Builder {
    LoadContext& ctx;
    int depth = 0;  // templates instanced inside one another
    int level = 0;  // objects above the one being built, across templates
    struct Count {
        std::string file;  // the file being loaded
        std::size_t count = 0;  // objects built for it so far, its templates' objects included
    };
    Count* built = nullptr;

    std::unique_ptr<GameObject> Build(const Json& e, const std::string& parentPath);
    void ApplyCommon(GameObject& go, const Json& e, const std::string& path);
    void AddComponents(GameObject& go, const Json& list, const std::string& path);
};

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
    const bool ok = type == Json::value_t::number_integer ? it->is_number_integer() : it->type() == type;
    if (!ok) throw ContentError(where + "field \"" + key + "\" must be " + what + ", got " + ShortDump(*it));
    return &*it;
}
std::string StringOf(const Json& e, const char* key, const std::string& where, const std::string& fallback = "") {
    const Json* v = Typed(e, key, Json::value_t::string, "a string", where);
    return v ? v->get<std::string>() : fallback;
}
std::optional<bool> BoolOf(const Json& e, const char* key, const std::string& where) {
    const Json* v = Typed(e, key, Json::value_t::boolean, "true or false", where);
    return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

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
    LoadContext tmp;
    auto read = [&](const char* field, auto& value) {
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
        if (e["scale"].is_number()) {
            float uniform = 1;
            read("scale", uniform);
            s = Vector3(uniform);
        } else {
            read("scale", s);
            if (e["scale"].size() == 2) s.z = 1;
        }
        go.transform().setLocalScale(s);
    }
    if (e.contains("id")) ctx.ids[StringOf(e, "id", Where(ctx, path))] = &go;
}

void Builder::AddComponents(GameObject& go, const Json& list, const std::string& path) {
    if (!list.is_array()) throw ContentError(Where(ctx, path) + "\"components\" must be an array");
    for (const auto& ce : list) {
        if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string())
            throw ContentError(Where(ctx, path) + "a component needs a \"type\"");
        std::string type = ce["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::Find(type);
        if (!info || !info->makeComponent)
            throw ContentError(Where(ctx, path) + "unknown component type \"" + type + "\"");
        Component* c = go.AddComponentRaw(info->makeComponent(), info->hooks);
        const std::string where = Where(ctx, path) + "component " + type + ": ";
        if (auto enabled = BoolOf(ce, "enabled", where)) c->setEnabled(*enabled);
        if (ce.contains("id")) ctx.ids[StringOf(ce, "id", where)] = c;
        ctx.objectPath = path;
        try {
            ApplyFields(*info, c, ce, ctx, {"type", "id", "enabled"});
        } catch (const ContentError& err) {
            throw ContentError(Where(ctx, path) + err.what());
        }
        if (info->HasChecks()) ctx.toCheck.push_back({c, info, path});
    }
}

void ResolvePending(LoadContext& ctx) {
    for (auto& p : ctx.pending) {
        std::string path = p.ref["ref"].get<std::string>();
        GameObject* target = nullptr;
        Object* picked = nullptr;
        if (!path.empty() && path[0] == '#') {
            auto it = ctx.ids.find(path.substr(1));
            if (it == ctx.ids.end())
                throw ContentError(Where(ctx, p.objectPath) + "field \"" + p.field + "\": no object with id \"" + path.substr(1) + "\"");
            if (auto* go = dynamic_cast<GameObject*>(it->second)) target = go;
            else if (auto* c = dynamic_cast<Component*>(it->second)) {
                // An id on a component names that component (or its object, for an object field).
                Object* onObject = p.pick(c->gameObject());
                picked = dynamic_cast<GameObject*>(onObject) ? onObject : c;
            }
        } else if (ctx.root) {
            target = (path.empty() || path == ".") ? ctx.root : nullptr;
            if (!target)
                if (Transform* t = ctx.root->transform().Find(path)) target = t->gameObject();
        } else {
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

const Json* LoadTemplateJson(const std::string& address) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(address); it != cache.end()) return &it->second;
    auto text = AssetPath::ReadText(address);
    if (!text) return nullptr;
    Json j = ParseContentJson(*text, address);
    if (!j.is_object()) throw ContentError(address + ": not a JSON object");
    return &(cache[address] = std::move(j));
}

std::unique_ptr<GameObject> BuildTemplateRoot(const Json& e, const std::string& fileName, int depth, int level,
                                              Builder::Count* built);

std::unique_ptr<GameObject> Builder::Build(const Json& e, const std::string& parentPath) {
    if (!e.is_object()) throw ContentError(ctx.fileName + ": an object entry must be a JSON object (under \"" + parentPath + "\")");
    std::string name = StringOf(e, "name", ctx.fileName + ": an object under \"" + parentPath + "\": ");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (level >= kMaxObjectDepth)
        throw ContentError(Where(ctx, path) + "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    std::unique_ptr<GameObject> go;
    if (e.contains("template")) {
        CheckKeys(e, {"template", "name", "layer", "tag", "active", "position", "rotation", "scale", "id", "overrides", "children", "components"}, ctx, path);
        std::string address = StringOf(e, "template", Where(ctx, path));
        if (depth > 16) throw ContentError(Where(ctx, path) + "templates nest too deeply (a cycle?)");
        const Json* tj = LoadTemplateJson(address);
        if (!tj) throw ContentError(Where(ctx, path) + "cannot read template \"" + address + "\"");
        go = BuildTemplateRoot(*tj, address, depth + 1, level, built);
        if (!name.empty()) go->name = name;
        else path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
    } else {
        CheckKeys(e, {"name", "layer", "tag", "active", "position", "rotation", "scale", "id", "components", "children"}, ctx, path);
        if (name.empty()) throw ContentError(ctx.fileName + ": an object under \"" + parentPath + "\" has no name");
        // (A template's root is counted as it is built, in the template's own file.)
        if (++built->count > ContentLimits::kMaxObjects) {
            const std::string limit = "more than " + std::to_string(ContentLimits::kMaxObjects) + " objects";
            if (ctx.fileName == built->file) throw ContentError(Where(ctx, path) + limit + " in one file");
            throw ContentError(built->file + ": " + limit + ", its templates' objects included (the last in \"" +
                               ctx.fileName + "\", object \"" + path + "\")");
        }
        go = ObjectBuilding::NewObject(name);
    }
    ApplyCommon(*go, e, path);
    if (e.contains("components")) AddComponents(*go, e["components"], path);
    if (e.contains("children")) {
        if (!e["children"].is_array()) throw ContentError(Where(ctx, path) + "\"children\" must be an array");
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
            std::string targetPath = sub.empty() ? path : path + "/" + sub;
            if (!sub.empty()) {
                Transform* t = go->transform().Find(sub);
                if (!t) throw ContentError(Where(ctx, path) + "override: no object at \"" + sub + "\"");
                target = t->gameObject();
            }
            if (const Json* common = Typed(o, "object", Json::value_t::object, "a JSON object", where)) {
                ApplyCommon(*target, *common, targetPath);
            }
            if (type.empty()) continue;
            Component* comp = nullptr;
            for (const auto& c : target->components())
                if (c->TypeName() == type) comp = c.get();
            if (!comp) throw ContentError(Where(ctx, targetPath) + "override: no component \"" + type + "\"");
            const TypeInfo* info = ComponentRegistry::Find(type);
            ctx.objectPath = targetPath;
            try {
                const Json* fields = Typed(o, "fields", Json::value_t::object, "a JSON object", where);
                ApplyFields(*info, comp, fields ? *fields : Json::object(), ctx);
            } catch (const ContentError& err) {
                throw ContentError(Where(ctx, targetPath) + err.what());
            }
            if (info->HasChecks()) ctx.toCheck.push_back({comp, info, targetPath});
        }
    }
    return go;
}

std::unique_ptr<GameObject> BuildTemplateRoot(const Json& e, const std::string& fileName, int depth, int level,
                                              Builder::Count* built) {
    LoadContext ctx;
    ctx.fileName = fileName;
    Builder b{ctx, depth, level, built};
    auto go = b.Build(e, "");
    ctx.root = go.get();
    ResolvePending(ctx);
    return go;
}

}  // namespace

std::optional<BuiltScene> TemplateLoader::BuildScene(const std::string& jsonText, const std::string& fileName) {
    try {
        Json j = ParseContentJson(jsonText, fileName);
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            throw ContentError(fileName + ": a scene file is {\"objects\": [...]}");
        LoadContext ctx;
        ctx.fileName = fileName;
        Builder::Count built{fileName};
        Builder b{ctx, 0, 0, &built};
        BuiltScene out;
        for (const auto& e : j["objects"]) {
            out.roots.push_back(b.Build(e, ""));
            ctx.roots.push_back(out.roots.back().get());
        }
        ResolvePending(ctx);
        return out;
    } catch (const ContentError& e) {
        Log::Error(e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::Error(fileName + ": " + e.what());
    }
    return std::nullopt;
}

namespace {
// `owned`: the document is this call's alone (not a cached template), and goes as soon as the objects
// are built, before they come alive (a stage's document takes about as much memory as its objects).
GameObject* InstantiateJson(const Json& j, const std::string& fileName, Transform* parent, Json* owned = nullptr) {
    std::unique_ptr<GameObject> go;
    try {
        Builder::Count built{fileName};
        go = BuildTemplateRoot(j, fileName, 0, 0, &built);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        Log::Error(fileName + ": " + e.what());
        return nullptr;
    }
    if (owned) *owned = Json();
    GameObject* raw = go.get();
    World& w = World::Get();
    if (parent) {
        ObjectBuilding::AppendChild(*parent, std::move(go));
        if (ObjectBuilding::IsLive(parent->gameObject())) w.MakeLive(raw);
    } else {
        Scene* scene = w.activeScene() ? w.activeScene() : w.CreateScene("Untitled");
        w.AttachRoot(std::move(go), scene);
        w.MakeLive(raw);
    }
    return raw;
}
}  // namespace

GameObject* TemplateLoader::InstantiateText(const std::string& jsonText, const std::string& fileName, Transform* parent) {
    Json j;
    try {
        j = ParseContentJson(jsonText, fileName);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error(fileName + ": not a JSON object");
        return nullptr;
    }
    return InstantiateJson(j, fileName, parent, &j);
}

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

const nlohmann::json* TemplateLoader::TemplateJson(const std::string& address) {
    try {
        return LoadTemplateJson(address);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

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
