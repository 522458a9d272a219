/*
 * Keeps one shared state with two halves: an output file for recording, and a parsed list of
 * events for replay. Starting a recording installs Write as Input's listener, so events become
 * lines as they are applied. Starting a replay parses the whole text first and installs FeedFrame
 * only when every line was good, so a bad line leaves the state as it was. Time's frame number
 * ties the halves together: Write stamps it and FeedFrame compares against it. Frame lengths
 * travel apart from the events, in a map that ReplayFrameTime looks up.
 */
#include "engine/input/InputRecording.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/assets/FileRead.h"
#include "engine/core/ContentLimits.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace Engine {
namespace {
// One event and the frame it is due in. The list keeps the order of the file, in which frames
// never go backwards.
struct Recorded {
    int64_t frame;
    InputEvent event;
};
struct State {
    // Non-null exactly while recording; Write and RecordFrameTime do nothing without it.
    std::FILE* out = nullptr;
    std::string outPath;  // for the message when a write fails
    std::vector<Recorded> replay;
    std::map<int64_t, double> frameTimes;  // frame → real seconds, from windowed recordings
    // Index of the first event not handed out yet. Events before it stay in the list until the
    // replay ends or another one is loaded.
    size_t next = 0;
    bool replaying = false;
};
State& S() {
    static State s;
    return s;
}

// A recording that cannot be written (a full disk) ends the run, as a failed event log does: the frame
// in progress finishes, then the game stops with one line and exit status 1.
void WriteFailed(State& s, int code) {
    Application::Fail("cannot write the input recording " + s.outPath + ": " + std::strerror(code));
    std::fclose(s.out);
    // With no file, later calls of Write and RecordFrameTime return at once, so one failure is not
    // followed by more.
    s.out = nullptr;
    Input::SetListener(nullptr);
}

// One line, flushed at once (a run that is killed keeps what it recorded).
void WriteLine(State& s, const std::string& line) {
    // Cleared first so that an old error is not reported as this one; a short write that sets no
    // errno is reported as EIO.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), s.out) != line.size() || std::fflush(s.out) != 0)
        WriteFailed(s, errno ? errno : EIO);
}

// The reverse of TypeName: both must hold the same words, or a recording would not read back. An
// unknown word leaves `t` unchanged. "frame" is missing here because StartReplayText handles those
// lines before it asks.
bool ParseType(const std::string& s, InputEventType& t) {
    if (s == "down") t = InputEventType::PointerDown;
    else if (s == "move") t = InputEventType::PointerMove;
    else if (s == "up") t = InputEventType::PointerUp;
    else if (s == "back") t = InputEventType::BackKey;
    else if (s == "key") t = InputEventType::Key;
    else if (s == "background") t = InputEventType::Background;
    else if (s == "foreground") t = InputEventType::Foreground;
    else if (s == "wheel") t = InputEventType::Wheel;
    else return false;
    return true;
}

// The key of a "key" line: a non-empty key name, and "mods" (when present) an array of modifier names.
bool ParseKey(const nlohmann::json& j, InputEvent& e, const std::string& where) {
    if (!j.contains("key") || !j["key"].is_string() || j["key"].get<std::string>().empty()) {
        Log::Error(where + "\"key\" must be the name of a key, such as \"F12\"");
        return false;
    }
    e.key = j["key"].get<std::string>();
    if (!j.contains("mods")) return true;
    if (!j["mods"].is_array()) {
        Log::Error(where + "\"mods\" must be an array of ctrl, shift, alt, gui");
        return false;
    }
    for (const auto& m : j["mods"]) {
        // An entry that is not a string and a name that is no modifier both come out as None, so
        // one test rejects both.
        const unsigned bit = m.is_string() ? KeyMod::FromName(m.get<std::string>()) : KeyMod::None;
        if (bit == KeyMod::None) {
            Log::Error(where + "\"mods\" must be an array of ctrl, shift, alt, gui");
            return false;
        }
        // ["ctrl", "shift"] gives 1 | 2 = 3; a name given twice changes nothing.
        e.mods |= bit;
    }
    return true;
}

void Write(const InputEvent& e) {
    State& s = S();
    if (!s.out) return;
    // The ordered kind prints members in the order they are set, so each line begins with its
    // frame.
    nlohmann::ordered_json j;
    j["frame"] = Time::frameCount();
    j["type"] = InputRecording::TypeName(e.type);
    if (e.type == InputEventType::Key) {
        j["key"] = e.key;
        // Left out when no modifier was held; ParseKey then keeps the default None.
        if (e.mods != KeyMod::None) j["mods"] = KeyMod::Names(e.mods);
    } else if (e.type != InputEventType::Background && e.type != InputEventType::Foreground) {
        j["x"] = e.position.x;  // floats print so that they read back exactly
        j["y"] = e.position.y;
        if (e.pointerId != 0) j["pointer"] = e.pointerId;  // lines of the first pointer stay as they were
        if (e.type == InputEventType::Wheel) j["amount"] = e.wheel;
    }
    WriteLine(s, j.dump() + "\n");
}

void FeedFrame(std::vector<InputEvent>& queue) {
    State& s = S();
    if (!s.replaying) return;
    queue.clear();  // the recording is the only source of input
    // Takes every event due by now and leaves the rest. With events for frames 3, 3 and 5, frame 3
    // gets two, frame 4 none and frame 5 the last. Comparing with <= also delivers events of
    // frames already past, which would otherwise block the ones behind them.
    const int64_t frame = Time::frameCount();
    while (s.next < s.replay.size() && s.replay[s.next].frame <= frame) queue.push_back(s.replay[s.next++].event);
}
}  // namespace

const char* InputRecording::TypeName(InputEventType type) {
    switch (type) {
        case InputEventType::PointerDown: return "down";
        case InputEventType::PointerMove: return "move";
        case InputEventType::PointerUp: return "up";
        case InputEventType::BackKey: return "back";
        case InputEventType::Key: return "key";
        case InputEventType::Background: return "background";
        case InputEventType::Foreground: return "foreground";
        case InputEventType::Wheel: return "wheel";
    }
    return "move";
}

void InputRecording::RecordFrameTime(double seconds) {
    State& s = S();
    if (!s.out) return;
    nlohmann::ordered_json j;
    // The counter still holds the previous frame here: at 41 the line says 42, the number
    // ReplayFrameTime is later asked for. Events applied in that frame carry 42 too, so the file's
    // frames stay in order.
    j["frame"] = Time::frameCount() + 1;
    j["type"] = "frame";
    j["dt"] = seconds;
    WriteLine(s, j.dump() + "\n");
}

// Empty when nothing is replaying or the recording has no length for this frame; the caller then
// has to choose one.
std::optional<double> InputRecording::ReplayFrameTime(int64_t frame) {
    const State& s = S();
    if (!s.replaying) return std::nullopt;
    auto it = s.frameTimes.find(frame);
    if (it == s.frameTimes.end()) return std::nullopt;
    return it->second;
}

bool InputRecording::StartRecording(const std::string& path) {
    State& s = S();
    // Starting again while recording closes the earlier file. Opening with "w" empties a file that
    // already exists.
    if (s.out) std::fclose(s.out);
    s.out = std::fopen(path.c_str(), "w");
    s.outPath = path;
    if (!s.out) {
        Log::Error("cannot write the input recording " + path);
        return false;
    }
    Input::SetListener(&Write);
    return true;
}

bool InputRecording::StartReplay(const std::string& path) {
    FileRead::Result read = FileRead::Read(path, ContentLimits::kMaxRecordingBytes);
    if (!read.text) {
        Log::Error("cannot read the input recording " + path + " (" + read.error + ")");
        return false;
    }
    return StartReplayText(*read.text, path);
}

bool InputRecording::StartReplayText(const std::string& text, const std::string& fileName) {
    // Lines are collected in locals, so that returning on a bad line leaves a replay already under
    // way untouched.
    std::vector<Recorded> events;
    std::map<int64_t, double> frameTimes;
    // StartReplay has already limited the read; text passed in directly is checked only here.
    if (text.size() > ContentLimits::kMaxRecordingBytes) {
        Log::Error(fileName + ": larger than " + std::to_string(ContentLimits::kMaxRecordingBytes) + " bytes");
        return false;
    }
    // Editors on other systems may have added a byte order mark, or carriage returns before the line ends.
    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    std::string line;
    size_t lineNo = 0;
    int64_t lastFrame = 0;
    while (!rest.empty()) {
        // A last line without a newline gives npos: the whole rest is taken and then removed,
        // which ends the loop.
        const size_t end = rest.find('\n');
        line.assign(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNo;
        // Blank lines are skipped but still counted, so the number in an error matches what an
        // editor shows.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        if (lineNo > ContentLimits::kMaxRecordingLines) {
            Log::Error(where + "more than " + std::to_string(ContentLimits::kMaxRecordingLines) + " lines");
            return false;
        }
        // Exceptions are off for the parse: bad JSON comes back as a discarded value, tested next.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error(where + "not a JSON object");
            return false;
        }
        Recorded r{};
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 1) {
            Log::Error(where + "\"frame\" must be a frame number of at least 1");
            return false;
        }
        r.frame = j["frame"].get<int64_t>();
        // Equal frames are fine, since one frame can have many events. A step back is refused
        // because FeedFrame stops at the first event that is not due yet.
        if (r.frame < lastFrame) {
            Log::Error(where + "frames must not go backwards");
            return false;
        }
        lastFrame = r.frame;
        if (j.value("type", "") == "frame") {
            // Zero and negative lengths fail the first comparison; exactly 10 is accepted.
            if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() > 0) || j["dt"].get<double>() > 10) {
                Log::Error(where + "\"dt\" must be a frame length in seconds (0 to 10)");
                return false;
            }
            // Lengths do not join the event list, so they never count as pending events. A second
            // length for the same frame replaces the first.
            frameTimes[r.frame] = j["dt"].get<double>();
            continue;
        }
        if (!j.contains("type") || !j["type"].is_string() || !ParseType(j["type"].get<std::string>(), r.event.type)) {
            Log::Error(where + "\"type\" must be one of down, move, up, back, key, background, foreground, wheel, frame");
            return false;
        }
        if (r.event.type == InputEventType::Key && !ParseKey(j, r.event, where)) return false;
        // Coordinates may be absent, as on key lines, and then read as 0; when present they must
        // be numbers, whatever the type.
        for (const char* k : {"x", "y"}) {
            if (j.contains(k) && !j[k].is_number()) {
                Log::Error(where + "\"" + k + "\" must be a number of pixels");
                return false;
            }
        }
        r.event.position = Vector2(j.value("x", 0.0f), j.value("y", 0.0f));
        if (r.event.type == InputEventType::Wheel) {
            if (!j.contains("amount") || !j["amount"].is_number() || std::fabs(j["amount"].get<double>()) > 1000) {
                Log::Error(where + "\"amount\" must be the notches the wheel turned (-1000 to 1000)");
                return false;
            }
            r.event.wheel = j["amount"].get<float>();
        }
        if (j.contains("pointer")) {
            // The range is tested as 64 bits before the value is narrowed to int below.
            if (!j["pointer"].is_number_integer() || j["pointer"].get<int64_t>() < 0 || j["pointer"].get<int64_t>() > 1000000) {
                Log::Error(where + "\"pointer\" must be a pointer number of at least 0");
                return false;
            }
            r.event.pointerId = j["pointer"].get<int>();
        }
        events.push_back(r);
    }
    // Nothing can be refused from here on, so the new replay replaces the old one as a whole,
    // starting at its first event.
    State& s = S();
    s.replay = std::move(events);
    s.frameTimes = std::move(frameTimes);
    s.next = 0;
    s.replaying = true;
    Input::SetFrameSource(&FeedFrame);
    return true;
}

bool InputRecording::isRecording() { return S().out != nullptr; }
bool InputRecording::isReplaying() { return S().replaying; }
// `next` never passes the size, so the subtraction cannot wrap; after Stop both are 0.
size_t InputRecording::pendingReplayEvents() { return S().replay.size() - S().next; }

void InputRecording::Stop() {
    State& s = S();
    if (s.out) {
        errno = 0;
        // Closing can still report a failed write, so its result is checked as WriteLine checks
        // its own.
        if (std::fclose(s.out) != 0) Application::Fail("cannot write the input recording " + s.outPath + ": " + std::strerror(errno ? errno : EIO));
        s.out = nullptr;
        Input::SetListener(nullptr);
    }
    // Removing the frame source lets queued input through again, which FeedFrame had been clearing
    // every frame.
    if (s.replaying) {
        s.replaying = false;
        s.replay.clear();
        s.frameTimes.clear();
        s.next = 0;
        Input::SetFrameSource(nullptr);
    }
}

}  // namespace Engine
