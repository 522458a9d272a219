// InputRecording: writes every input event the game applies, with the frame it was applied in, to a
// file (--record), and plays such a file back (--input): each event is applied in the frame it was
// recorded in, so a headless replay reproduces the recorded run. While a recording plays, events from
// the window or injected by code are dropped: the file is the only source of input.
// File format: one JSON object per line, {"frame": N, "type": "down"|"move"|"up"|"back", "x": px, "y": px}
// with "pointer": K for a pointer other than the first (a second finger; absent means 0);
// {"frame": N, "type": "key", "key": "F12"} for a key press (SDL key names), with "mods": ["ctrl", ...]
// when modifier keys were held; {"frame": N, "type": "background"|"foreground"} when the application
// left or came back; and {"frame": N, "type": "frame", "dt": seconds} giving the real length of
// frame N when it was recorded in a window (a replay runs those frames with the same lengths, so window
// sessions replay too).
#pragma once
#include "engine/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

class InputRecording {
public:
    // Starts writing applied events to `path`; false (and an error logged) when it cannot be opened.
    static bool StartRecording(const std::string& path);
    // Loads a recording and plays it from the next frame on; false (and an error naming the file and
    // line) when the file cannot be read or a line is bad: nothing is played then.
    static bool StartReplay(const std::string& path);
    // Same, from text (tests).
    static bool StartReplayText(const std::string& text, const std::string& fileName);
    // Records the real length (seconds) of the frame about to run; windowed runs call it every frame.
    static void RecordFrameTime(double seconds);
    // The recorded length of frame `frame` (seconds) when the replay has one.
    static std::optional<double> ReplayFrameTime(int64_t frame);
    static bool isRecording();
    static bool isReplaying();
    // Events of the replay not applied yet.
    static size_t pendingReplayEvents();
    // Closes the recording file and ends the replay.
    static void Stop();

    static const char* TypeName(InputEventType type);
};

}  // namespace Engine
