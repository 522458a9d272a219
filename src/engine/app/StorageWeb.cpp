// Storage in the browser: the data folder mounted on IDBFS. FS.syncfs copies the whole folder between
// the page's memory and IndexedDB; one copy runs at a time, and requests that arrive meanwhile wait for
// the next one (it must include their writes).
#include "engine/app/Storage.h"

#include "engine/app/Log.h"

#include <emscripten.h>

#include <vector>

namespace Engine {
namespace {
bool gReady = false;
bool gMounted = false;
bool gInFlight = false;
std::vector<std::function<void(bool, const std::string&)>> gWaiting;  // for the next copy
std::vector<std::function<void(bool, const std::string&)>> gRunning;  // for the copy in flight

EM_JS(void, StretchCarMount, (const char* folder), {
    var path = UTF8ToString(folder);
    var parts = path.split('/').filter(function(p) { return p.length > 0; });
    var at = '';
    parts.forEach(function(p) {
        at += '/' + p;
        try { FS.mkdir(at); } catch (e) {}
    });
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.error('storage: IndexedDB could not be read: ' + err);
        _StretchCarStorageLoaded();
    });
});

EM_JS(void, StretchCarStartSync, (), {
    var started = performance.now();
    FS.syncfs(false, function(err) {
        var ms = performance.now() - started;
        var text = err ? String(err && err.message ? err.message : err) : '';
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        _StretchCarStorageSynced(err ? 0 : 1, buffer, ms);
        _free(buffer);
    });
});

void StartCopy() {
    gInFlight = true;
    gRunning.swap(gWaiting);
    gWaiting.clear();
    StretchCarStartSync();
}
}  // namespace

void Storage::Open(const std::filesystem::path& folder) {
    gMounted = true;
    StretchCarMount(folder.string().c_str());
}
bool Storage::Ready() { return gReady; }

void Storage::Sync(std::function<void(bool, const std::string&)> done) {
    // A folder that is not on IndexedDB (the unit tests under node write the disk itself) has
    // nothing to copy.
    if (!gMounted) {
        done(true, "");
        return;
    }
    gWaiting.push_back(std::move(done));
}

void Storage::StartPending() {
    if (!gInFlight && !gWaiting.empty()) StartCopy();
}

}  // namespace Engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void StretchCarStorageLoaded() { Engine::gReady = true; }

EMSCRIPTEN_KEEPALIVE void StretchCarStorageSynced(int ok, const char* error, double milliseconds) {
    using namespace Engine;
    std::vector<std::function<void(bool, const std::string&)>> done;
    done.swap(gRunning);
    gInFlight = false;
    const std::string reason = error ? error : "";
    if (!ok) Log::Error("storage: the saves could not be copied to IndexedDB: " + reason);
    else Log::Info("storage: synced to IndexedDB in " + std::to_string(milliseconds) + " ms");
    for (auto& d : done) d(ok != 0, reason);
    if (!gWaiting.empty()) StartCopy();
}
}
