/*
 * Reads rendering assets out of JSON content: null clears the field, and a value of the wrong form
 * or an asset that does not load throws ContentError. Sprites, textures and fonts go through
 * LoadAddress to Assets. Render textures are made here, and named ones are looked up in
 * SharedRenderTexture's map, which holds weak references, so a target lives only as long as
 * somebody holds it.
 */
#include "engine/render/RenderContent.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"

#include <map>

namespace Engine {
namespace {
template <class T>
void LoadAddress(const Json& j, std::shared_ptr<T>& out, const char* what) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) throw ContentError(std::string("expected the address of a ") + what + ", got " + j.dump());
    out = Assets::Load<T>(j.get<std::string>());
    if (!out) throw ContentError(std::string("cannot load the ") + what + " \"" + j.get<std::string>() + "\"");
}
}  // namespace

void FromJson(const Json& j, std::shared_ptr<Sprite>& out, LoadContext&) { LoadAddress(j, out, "sprite"); }
void FromJson(const Json& j, std::shared_ptr<Texture2D>& out, LoadContext&) { LoadAddress(j, out, "texture"); }
void FromJson(const Json& j, std::shared_ptr<Font>& out, LoadContext&) { LoadAddress(j, out, "font"); }

std::shared_ptr<RenderTexture> SharedRenderTexture(const std::string& name, int width, int height) {
    static std::map<std::string, std::weak_ptr<RenderTexture>> shared;
    // An unknown name gets an empty entry, which locks to null just as an expired one does. A live
    // target is returned whatever size is asked for: the size counts only when one is made.
    if (auto live = shared[name].lock()) return live;
    auto t = std::make_shared<RenderTexture>(width, height);
    shared[name] = t;
    return t;
}

void FromJson(const Json& j, std::shared_ptr<RenderTexture>& out, LoadContext&) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
        !j["height"].is_number_integer())
        throw ContentError("a render texture is {\"shared\": name, \"width\": pixels, \"height\": pixels}, got " + j.dump());
    const int w = j["width"].get<int>(), h = j["height"].get<int>();
    // Both sides must lie in 1 to 4096; 4096 itself passes.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw ContentError("render texture size out of range: " + j.dump());
    if (j.contains("shared")) out = SharedRenderTexture(j["shared"].get<std::string>(), w, h);
    else out = std::make_shared<RenderTexture>(w, h);
}

}  // namespace Engine
