/*
 * Turns share calls into numbered requests to the platform's worker and routes the answers back. A
 * share call first installs its callback, then writes the texture to a file if it was given one,
 * then posts the file's path. Update() polls the worker, whose reply passes the number check in
 * ReplyFor before OnShareManagerResult answers the callback.
 */
#include "device/ShareManager.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderDevice.h"

#include <cerrno>
#include <cstring>

namespace MyLib {

ShareManager::ShareManager() = default;
ShareManager::~ShareManager() = default;

void ShareManager::Awake() {
    // Stopping here leaves worker null, which is why Update and the post methods test it.
    if (CheckInstance()) return;
    TexturePath = (Engine::Application::persistentDataPath() / "SNSTexture.png").string();
    worker = ShareWorker::Create();
}

void ShareManager::Update() {
    if (worker) worker->Poll();
}

void ShareManager::SetCallback(ActionBool next) {
    // The old callback is moved out first, so the new one is already stored when the old one hears
    // false. It is answered only while its post is still waiting; one that has had its outcome is
    // not told twice.
    ActionBool replaced = std::move(callback);
    callback = next ? std::move(next) : ActionExtensions::EmptyActionBool;
    if (waiting) {
        waiting = false;
        replaced(false);
    }
}

ShareWorker::Reply ShareManager::ReplyFor(uint64_t request) {
    return [this, request](const std::string& result) {
        // After posts 1 and 2, the reply made for 1 compares 1 with latestRequest 2 and is
        // dropped, while the reply for 2 goes through.
        if (request == latestRequest) OnShareManagerResult(result);
    };
}

void ShareManager::ShareTwitter(const std::string& message, const std::string& path, ActionBool cb) {
    SetCallback(std::move(cb));
    PostTwitter(message, path);
}

void ShareManager::ShareFacebook(const std::string&, const std::string& path, ActionBool cb) {
    SetCallback(std::move(cb));
    PostFacebook(path);
}

void ShareManager::ShareTwitter(const std::string& message, const Engine::Texture2D& texture, ActionBool cb) {
    SetCallback(std::move(cb));
    // The file must be complete before the post, because the worker is given only its path.
    SaveTexture(texture, TexturePath);
    PostTwitter(message, TexturePath);
}

void ShareManager::ShareFacebook(const std::string&, const Engine::Texture2D& texture, ActionBool cb) {
    SetCallback(std::move(cb));
    SaveTexture(texture, TexturePath);
    PostFacebook(TexturePath);
}

void ShareManager::SaveTexture(const Engine::Texture2D& texture, const std::string& path) {
    const auto* rgba = reinterpret_cast<const uint8_t*>(texture.pixels().data());
    const std::vector<uint8_t> png = Engine::PngFile::Encode(rgba, texture.width(), texture.height());
    // Tested before writing, so a failed encoding does not replace an existing file with an empty
    // one.
    if (png.empty()) throw ShareError("cannot encode the picture for " + path);
    if (!Engine::PngFile::WriteWhole(path, png.data(), png.size()))
        throw ShareError("cannot write " + path + ": " + std::strerror(errno));
}

void ShareManager::PostTwitter(const std::string& message, const std::string& imagePath) {
    if (!worker) return;
    // Set before the request is handed over, so an answer given inside that call would clear the
    // flag and not be overwritten by it.
    waiting = true;
    worker->postTwitterOrFacebook(true, message, "", imagePath, ReplyFor(++latestRequest));
}

void ShareManager::PostFacebook(const std::string& imagePath) {
    if (!worker) return;
    waiting = true;
    worker->postTwitterOrFacebook(false, "", "", imagePath, ReplyFor(++latestRequest));
}

void ShareManager::CreateChooser(const std::string& message, const std::string& imagePath) {
    // An empty lambda and not a null reply, since workers call the reply untested. The flag and
    // the request number stay untouched, so a post under way keeps its callback.
    if (worker) worker->createChooser(message, imagePath, [](const std::string&) {});
}

void ShareManager::OnShareManagerResult(const std::string& result) {
    waiting = false;
    callback(result == "0");
}

}  // namespace MyLib

using MyLib::ShareManager;
REGISTER_COMPONENT(ShareManager, "ShareManager") {}
