// ShareWorker: the platform's side of sharing a picture, shaped like the phone activity's share
// methods. "postTwitterOrFacebook" posts a picture with a message; "createChooser" offers it to the
// system's share targets. Outcomes arrive later, on the main thread, through the reply given with the
// request: "0" for success, any other text otherwise. The desktop's worker is DesktopShareTarget
// (ShareWorkerDesktop.cpp), the browser's ShareWorkerWeb.cpp; a phone port supplies its own worker
// through SetFactory and changes nothing else.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace MyLib {

class ShareWorker {
public:
    using Reply = std::function<void(const std::string& result)>;
    virtual ~ShareWorker() = default;

    virtual void postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string& unused,
                                       const std::string& imagePath, Reply reply) = 0;
    virtual void createChooser(const std::string& message, const std::string& imagePath, Reply reply) = 0;
    // Called once per frame on the main thread: outcomes that are ready are replied now.
    virtual void Poll() {}

    // The platform's worker (unless a factory is set): DesktopShareTarget on the desktop; in the
    // browser one that answers every request with the reason it cannot share.
    static std::unique_ptr<ShareWorker> Create();
    // Replaces the platform's worker (a phone port, tests); an empty factory restores the platform's.
    static void SetFactory(std::function<std::unique_ptr<ShareWorker>()> factory);

private:
    static std::unique_ptr<ShareWorker> CreatePlatformWorker();
};

}  // namespace MyLib
