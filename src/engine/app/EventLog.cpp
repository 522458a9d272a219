/*
 * Turns each event into one JSON line for a single process-wide output, and hands the same object
 * to the listener first. Open picks the output and Close lets go of it, while the listener lives
 * on its own, so Emit works with either one alone.
 */
#include "engine/app/EventLog.h"

#include "engine/time/Time.h"

namespace Engine {
namespace {
FILE* gOut = nullptr;
bool gOwned = false;
EventLog::Listener gListener;
}  // namespace

bool EventLog::Open(const std::string& target) {
    Close();
    if (target == "-") {
        gOut = stdout;
        gOwned = false;
        return true;
    }
    gOut = std::fopen(target.c_str(), "w");
    gOwned = gOut != nullptr;
    return gOut != nullptr;
}

void EventLog::Close() {
    // Only a file opened here is closed; stdout is flushed and left to the rest of the process.
    if (gOut && gOwned) std::fclose(gOut);
    else if (gOut) std::fflush(gOut);
    gOut = nullptr;
    gOwned = false;
}

bool EventLog::IsOpen() { return gOut != nullptr; }

void EventLog::Emit(const std::string& name, nlohmann::ordered_json fields) {
    if (!gOut && !gListener) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = Time::frameCount();
    line["t"] = Time::realtimeSinceStartup();
    line["event"] = name;
    // A caller's field named like one of the three above, say "t", replaces that value but keeps
    // its place in the line.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (gListener) gListener(line);
    if (gOut) {
        std::string text = line.dump();
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), gOut);
        // Flushed line by line, so that a reader following the output sees each event at once.
        std::fflush(gOut);
    }
}

EventLog::Listener EventLog::SetListener(Listener listener) {
    Listener old = std::move(gListener);
    gListener = std::move(listener);
    return old;
}

}  // namespace Engine
