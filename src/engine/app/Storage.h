// Storage: the data folder as it outlives the process. On the desktop it is a folder on the disk, and
// a save is durable once its atomic write has flushed it. In the browser the folder lives in the
// page's memory and is kept in IndexedDB (IDBFS): it is loaded from there before the game starts, and
// copied back after every save and whenever the page is hidden, so a reload or a killed tab after a
// completed sync loses nothing.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

class Storage {
public:
    // Makes `folder` ready (browser: mounts it on IndexedDB and loads what was kept there).
    static void Open(const std::filesystem::path& folder);
    // Whether Open has finished (at once on the desktop; the game starts only then).
    static bool Ready();
    // Makes every write so far outlast the page, then calls `done(synced, error)`: at once on the
    // desktop; in the browser when IndexedDB has taken the copy (or failed to, with the reason). The
    // copy starts at the end of the frame (StartPending), so all the writes of one frame share it;
    // requests made while a copy is in flight are served by the next copy. Before Open (unit tests under
    // node, which write the disk itself) there is nothing to copy: at once, as on the desktop.
    static void Sync(std::function<void(bool synced, const std::string& error)> done);
    // Starts the copy that Sync requests wait for, unless one is in flight (the browser's frame loop
    // calls it after every frame, the page calls it when hidden).
    static void StartPending();
    // Whether a copy is on its way to IndexedDB (never on the desktop). The browser's frame loop lets
    // a few animation frames pass while one is, so that IndexedDB's answers are not kept waiting
    // behind the game's frames (a save is safe sooner).
    static bool Copying();
};

}  // namespace Engine
