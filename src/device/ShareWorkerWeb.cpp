// The browser's share worker. A page cannot post to Twitter or Facebook for the player, and the
// browser's own share sheet opens only from a touch on a page button, which the game does not have:
// every request is answered, on the next frame, with the reason it failed, and recorded as a "share"
// event like the desktop's.
#include "device/ShareWorker.h"

#include "engine/app/EventLog.h"
#include "engine/app/Log.h"

#include <vector>

namespace MyLib {
namespace {
constexpr const char* kCannotShare = "sharing is not available in the browser";

class WebShareTarget : public ShareWorker {
public:
    void postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string&,
                               const std::string& imagePath, Reply reply) override {
        pending.push_back({toTwitter ? "twitter" : "facebook", imagePath, message, std::move(reply)});
    }
    void createChooser(const std::string& message, const std::string& imagePath, Reply reply) override {
        pending.push_back({"chooser", imagePath, message, std::move(reply)});
    }
    void Poll() override {
        std::vector<Request> done;
        done.swap(pending);
        for (Request& r : done) {
            Engine::EventLog::Emit("share", {{"target", r.target}, {"path", r.path}, {"message", r.message}, {"result", kCannotShare}});
            Engine::Log::Warning(std::string("sharing the picture failed: ") + kCannotShare);
            r.reply(kCannotShare);
        }
    }

private:
    struct Request {
        std::string target, path, message;
        Reply reply;
    };
    std::vector<Request> pending;
};
}  // namespace

std::unique_ptr<ShareWorker> ShareWorker::CreatePlatformWorker() { return std::make_unique<WebShareTarget>(); }

}  // namespace MyLib
