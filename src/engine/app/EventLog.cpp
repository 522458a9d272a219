#include "engine/app/EventLog.h"

#include "engine/app/Application.h"
#include "engine/time/Time.h"

#include <cerrno>
#include <cstring>

namespace Engine {
namespace {
FILE* gOut = nullptr;
bool gOwned = false;
std::string gTarget;  // for the message when a write fails
EventLog::Listener gListener;

// A log that cannot be written (a full disk, a reader that went away) ends the run: the frame in
// progress finishes (and any save in it), then the game stops with this one line and exit status 1.
void WriteFailed(int code) {
    const std::string where = gTarget == "-" ? std::string("to standard output") : gTarget;
    Application::Fail("cannot write the event log " + where + ": " + std::strerror(code));
    if (gOwned) std::fclose(gOut);
    gOut = nullptr;
    gOwned = false;
}
}  // namespace

bool EventLog::Open(const std::string& target) {
    Close();
    gTarget = target;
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
    if (!gOut) return;
    errno = 0;
    if ((gOwned ? std::fclose(gOut) : std::fflush(gOut)) != 0) {
        gOwned = false;  // closed either way
        WriteFailed(errno ? errno : EIO);
    }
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
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (gListener) gListener(line);
    if (gOut) {
        std::string text = line.dump();
        text.push_back('\n');
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), gOut) != text.size() || std::fflush(gOut) != 0)
            WriteFailed(errno ? errno : EIO);
    }
}

EventLog::Listener EventLog::SetListener(Listener listener) {
    Listener old = std::move(gListener);
    gListener = std::move(listener);
    return old;
}

}  // namespace Engine
