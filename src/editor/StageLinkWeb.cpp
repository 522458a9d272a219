// The browser's side of share codes: the share sheet with the stage's link, or the clipboard.
#include "editor/StageLink.h"

#include "engine/app/EventLog.h"

#include <emscripten.h>

namespace Project::Editor::StageLink {
namespace {

// Shares (or copies) the link of this page with "#stage=" and the code; calls
// _StretchCarStageShared(ok, via, text) when it is over.
EM_JS(void, StretchCarShareStageLink, (const char* codePtr), {
    var code = UTF8ToString(codePtr);
    var link = location.origin + location.pathname + '#stage=' + code;
    function done(ok, via, text) {
        // The lengths are in UTF-8 bytes plus one for the closing zero. Both buffers can be freed
        // right after the call, because the C++ side copies them into strings.
        var length = lengthBytesUTF8(text) + 1, buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        var viaLength = lengthBytesUTF8(via) + 1, viaBuffer = _malloc(viaLength);
        stringToUTF8(via, viaBuffer, viaLength);
        _StretchCarStageShared(ok ? 1 : 0, viaBuffer, buffer);
        _free(buffer);
        _free(viaBuffer);
    }
    function copy() {
        // Writing to the clipboard finishes later, so success is reported from the promise and not
        // from here.
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(link).then(function () { done(true, 'clipboard', ''); },
                                                     function (e) { done(false, 'clipboard', String(e && e.message || e)); });
        } else {
            done(false, 'clipboard', 'no clipboard');
        }
    }
    var data = { title: 'Stretch Car', text: 'Can you clear my stage?', url: link };
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).then(function () { done(true, 'share', ''); }, function (e) {
            // Closing the sheet is the player's choice, so nothing is copied behind their back.
            // Other failures fall back to the clipboard.
            if (e && e.name === 'AbortError') done(false, 'share', 'the player closed the share sheet');
            else copy();
        });
    } else {
        copy();
    }
});

}  // namespace

// Kept here because the outcome arrives after Share has returned, when the code itself may be
// gone.
size_t gLength = 0;  // of the code being shared

std::string Share(const std::string& code) {
    gLength = code.size();
    StretchCarShareStageLink(code.c_str());
    return "Sharing the stage's link...";
}

}  // namespace Project::Editor::StageLink

// Called from the script above under its C name with a leading underscore; EMSCRIPTEN_KEEPALIVE
// keeps the linker from dropping it, as no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void StretchCarStageShared(int ok, const char* via, const char* text) {
    const std::string how = via ? via : "";
    // On success `via` decides the result and `text` is unused; on failure `text` carries the
    // reason.
    const std::string result = ok ? (how == "share" ? "shared" : "copied") : (text ? text : "failed");
    Engine::EventLog::Emit("stage_shared", {{"result", result}, {"length", Project::Editor::StageLink::gLength}, {"via", how}});
    namespace Link = Project::Editor::StageLink;
    // Empty when no screen is listening, for example after the one that shared has gone; the event
    // is still sent.
    if (Link::onOutcome)
        Link::onOutcome(!ok ? "Not shared: " + result : how == "share" ? std::string("Link shared") : std::string("Link copied: paste it to a friend"));
}
