// Storage in the browser: the data folder mounted on IDBFS. At start IndexedDB's copy is loaded into
// the page's memory; each sync copies the files that changed back. One copy runs at a time, and
// requests that arrive meanwhile wait for the next one (it must include their writes).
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

// Module.storage: the mount, and what IndexedDB holds as far as this page knows (path -> time stamp;
// null: unknown, ask IndexedDB).
EM_JS(void, StretchCarMount, (const char* folder), {
    var path = UTF8ToString(folder);
    var parts = path.split('/').filter(function(p) { return p.length > 0; });
    var at = '';
    parts.forEach(function(p) {
        at += '/' + p;
        try { FS.mkdir(at); } catch (e) {}
    });
    var storage = Module['storage'] = { mount: FS.mount(IDBFS, {}, path).mount, kept: null };
    FS.syncfs(true, function(err) {
        if (err) console.error('storage: IndexedDB could not be read: ' + err);
        else IDBFS.getLocalSet(storage.mount, function(e, local) { storage.kept = e ? null : local.entries; });
        _StretchCarStorageLoaded();
    });
});

// Copies what changed since the last copy. IDBFS's own sync first reads every time stamp back from
// IndexedDB (a transaction of its own); the page is the only writer, so what it copied last is what
// IndexedDB holds, and one transaction does. After a failure IndexedDB is asked again.
// The copy is committed as soon as its writes are asked for (not after the page has seen each write's
// answer), with relaxed durability: complete once the browser has handed the files to the system,
// which keeps them through a closed tab, a killed browser and a reload, without waiting for the disk
// to confirm them. Waiting for the disk, the first save after a stage loads took 80-170 ms on a busy
// machine (the disk busy with the browser's own writes), against 8-15 ms now.
EM_JS(void, StretchCarStartSync, (), {
    var started = performance.now();
    var storage = Module['storage'];
    var reported = false;
    function finish(err, entries) {
        if (reported) return;
        reported = true;
        storage.kept = err ? null : entries;
        var ms = performance.now() - started;
        var text = err ? String(err && err.message ? err.message : err) : '';
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        _StretchCarStorageSynced(err ? 0 : 1, buffer, ms);
        _free(buffer);
    }
    IDBFS.getLocalSet(storage.mount, function(err, local) {
        if (err) return finish(err, null);
        var db = IDBFS.dbs[storage.mount.mountpoint];
        if (!storage.kept || !db) {
            IDBFS.syncfs(storage.mount, false, function(e) { finish(e, local.entries); });
            return;
        }
        var kept = storage.kept;
        var changed = Object.keys(local.entries).filter(function(path) {
            var k = kept[path];
            return !k || k['timestamp'].getTime() != local.entries[path]['timestamp'].getTime();
        }).sort();  // folders before the files in them
        var gone = Object.keys(kept).filter(function(path) { return !local.entries[path]; }).sort().reverse();
        if (!changed.length && !gone.length) return finish(null, local.entries);
        try {
            var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'relaxed' });
            var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            transaction.oncomplete = function() { finish(null, local.entries); };
            transaction.onerror = function(e) { e.preventDefault(); finish(transaction.error || e.target.error || 'write failed', null); };
            transaction.onabort = function() { finish(transaction.error || 'the copy was aborted', null); };
            changed.forEach(function(path) {
                IDBFS.loadLocalEntry(path, function(e, entry) {
                    if (e) throw e;
                    store.put(entry, path);
                });
            });
            gone.forEach(function(path) { store.delete(path); });
            if (transaction.commit) transaction.commit();
        } catch (e) {
            if (transaction) try { transaction.abort(); } catch (ignored) {}
            finish(e, null);
        }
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

bool Storage::Copying() { return gInFlight; }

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
