// The browser's share worker. A page cannot post to Twitter or Facebook for the player, but a phone's
// browser has the system's share sheet (the Web Share API, with files): every request, whatever its
// target, offers the picture (a PNG file) with the message there. Where the browser cannot share files
// (desktop browsers, older phones), the picture is downloaded instead. The share sheet opens only within
// a few seconds of a touch, which the game's share buttons give. Outcomes come back through the page
// and are replied on the next frame, recorded as a "share" event like the desktop's ("0" for success;
// `via`: "share" or "download").
#include "device/ShareWorker.h"

#include "engine/app/EventLog.h"
#include "engine/app/Log.h"

#include <emscripten.h>

#include <map>
#include <vector>

namespace MyLib {
namespace {
struct Outcome {
    std::string result, via;
};
std::map<int, Outcome> gOutcomes;  // request id -> outcome, until the next Poll

// Starts sharing the file at `path` (the in-page file system); calls _StretchCarShareDone(id, ok,
// text, via) when it is over. 0 when the file cannot be read (nothing started).
EM_JS(int, StretchCarStartShare, (int id, const char* pathPtr, const char* messagePtr), {
    var path = UTF8ToString(pathPtr), message = UTF8ToString(messagePtr);
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return 0; }
    function done(ok, text, via) {
        var length = lengthBytesUTF8(text) + 1, buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        var viaLength = lengthBytesUTF8(via) + 1, viaBuffer = _malloc(viaLength);
        stringToUTF8(via, viaBuffer, viaLength);
        _StretchCarShareDone(id, ok ? 1 : 0, buffer, viaBuffer);
        _free(buffer);
        _free(viaBuffer);
    }
    var name = path.split('/').pop() || 'stretchcar.png';
    var type = /\.jpe?g$/i.test(name) ? 'image/jpeg' : 'image/png';
    var file = null;
    try { file = new File([bytes], name, { type: type }); } catch (e) { /* no File constructor */ }
    var data = { files: file ? [file] : [], text: message };
    if (file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
        navigator.share(data).then(function () { done(true, '', 'share'); }, function (e) {
            done(false, e && e.name === 'AbortError' ? 'the player closed the share sheet' : String(e && e.message || e), 'share');
        });
        return 1;
    }
    // No sharing of files here: the picture is saved as a download.
    try {
        var url = URL.createObjectURL(new Blob([bytes], { type: type }));
        var a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
        if (Module['onShareDownload']) Module['onShareDownload'](name);
        setTimeout(function () { done(true, '', 'download'); }, 0);
    } catch (e) {
        setTimeout(function () { done(false, String(e && e.message || e), 'download'); }, 0);
    }
    return 1;
});

class WebShareTarget : public ShareWorker {
public:
    void postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string&,
                               const std::string& imagePath, Reply reply) override {
        Start(toTwitter ? "twitter" : "facebook", message, imagePath, std::move(reply));
    }
    void createChooser(const std::string& message, const std::string& imagePath, Reply reply) override {
        Start("chooser", message, imagePath, std::move(reply));
    }
    void Poll() override {
        // Replies come last: a reply may start another request.
        std::vector<std::pair<Request, Outcome>> done;
        for (auto it = pending.begin(); it != pending.end();) {
            auto outcome = gOutcomes.find(it->first);
            if (outcome == gOutcomes.end()) {
                ++it;
                continue;
            }
            done.emplace_back(std::move(it->second), outcome->second);
            gOutcomes.erase(outcome);
            it = pending.erase(it);
        }
        for (auto& [r, o] : done) {
            Engine::EventLog::Emit("share", {{"target", r.target}, {"path", r.path}, {"message", r.message}, {"result", o.result}, {"via", o.via}});
            if (o.result != "0") Engine::Log::Warning("sharing the picture failed: " + o.result);
            r.reply(o.result);
        }
    }

private:
    struct Request {
        std::string target, path, message;
        Reply reply;
    };
    void Start(std::string target, const std::string& message, const std::string& imagePath, Reply reply) {
        static int nextId = 1;
        const int id = nextId++;
        pending.emplace(id, Request{std::move(target), imagePath, message, std::move(reply)});
        if (!StretchCarStartShare(id, imagePath.c_str(), message.c_str()))
            gOutcomes[id] = {"the picture " + imagePath + " could not be read", "none"};
    }
    std::map<int, Request> pending;
};
}  // namespace

std::unique_ptr<ShareWorker> ShareWorker::CreatePlatformWorker() { return std::make_unique<WebShareTarget>(); }

}  // namespace MyLib

extern "C" EMSCRIPTEN_KEEPALIVE void StretchCarShareDone(int id, int ok, const char* text, const char* via) {
    MyLib::gOutcomes[id] = {ok ? "0" : std::string(text ? text : ""), via ? via : ""};
}
