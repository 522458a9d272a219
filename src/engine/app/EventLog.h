// EventLog: the stable, scriptable view of a run. One JSON object per line for every state change,
// publisher notice, save and failure, each with "frame" (integer), "t" (unscaled seconds since start)
// and "event" (string). Event names are a public interface: add new ones, never rename one.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace Engine {

class EventLog {
public:
    // Opens the output: "-" is stdout, anything else a file path. Returns false when the file cannot
    // be opened (the run goes on without an event log).
    static bool Open(const std::string& target);
    static void Close();
    static bool IsOpen();

    // Writes {"frame":..,"t":..,"event":name, ...fields}. Does nothing when no output is open and no
    // listener is set.
    static void Emit(const std::string& name, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    // A listener sees every event (tests read the log through it).
    using Listener = std::function<void(const nlohmann::ordered_json&)>;
    static Listener SetListener(Listener listener);
};

}  // namespace Engine
