// ShareManager: hands a picture and a message to the platform's share worker (ShareWorker) for
// posting to Twitter or Facebook or for the system's share chooser, and reports the outcome of the
// latest post to its callback: true only for the result "0". A newer post replaces the callback; the
// replaced one is answered false at once, and the older post's outcome is dropped when it arrives.
// A scene singleton on the application-wide object; main thread only.
#pragma once
#include "common/ActionExtensions.h"
#include "device/ShareWorker.h"
#include "common/SingletonBehaviour.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {
class Texture2D;
}

namespace MyLib {

// A picture that could not be written for sharing (SaveTexture).
class ShareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ShareManager : public SingletonBehaviour<ShareManager> {
public:
    static constexpr const char* kFullTypeName = "MyLib.ShareManager";

    // Receives the outcome of the latest post.
    ActionBool callback = ActionExtensions::EmptyActionBool;
    // Where pictures handed over as textures are written: "<data folder>/SNSTexture.png".
    std::string TexturePath;
    // The platform's share worker, made when the manager is created.
    std::unique_ptr<ShareWorker> worker;

    ShareManager();
    ~ShareManager() override;
    void Awake() override;
    // Lets the worker reply outcomes that are ready.
    void Update() override;

    void ShareTwitter(const std::string& message, const std::string& path, ActionBool callback);
    void ShareFacebook(const std::string& message, const std::string& path, ActionBool callback);
    // These write `texture` to TexturePath first; a ShareError from that reaches the caller.
    void ShareTwitter(const std::string& message, const Engine::Texture2D& texture, ActionBool callback);
    void ShareFacebook(const std::string& message, const Engine::Texture2D& texture, ActionBool callback);
    // Encodes `texture` as PNG into `path`, creating or replacing it; ShareError on failure.
    static void SaveTexture(const Engine::Texture2D& texture, const std::string& path);

    void PostTwitter(const std::string& message, const std::string& imagePath);
    // Facebook takes no message from apps: only the picture is posted.
    void PostFacebook(const std::string& imagePath);
    // Offers the picture to the system's share targets; its outcome reaches no callback.
    void CreateChooser(const std::string& message, const std::string& imagePath);
    // The platform's answer to the latest post: the callback hears true for exactly "0".
    void OnShareManagerResult(const std::string& result);

private:
    // A new post takes over the callback; the one it replaces, if still waiting, hears false now.
    void SetCallback(ActionBool next);
    // The reply of post number `request`: heard only while no newer post was made.
    ShareWorker::Reply ReplyFor(uint64_t request);
    uint64_t latestRequest = 0;
    bool waiting = false;  // a post was made and its outcome has not arrived
};

}  // namespace MyLib
