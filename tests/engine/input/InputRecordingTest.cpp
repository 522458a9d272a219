// Input recording and replay: what a recording holds, that a replay applies each event in the frame it
// was recorded in (so the game reads the same pointer state frame by frame), and bad files.
// Labels: outside-input
#include "EngineFixture.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputRecording.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// What the game sees of the pointer in one frame.
struct Seen {
    bool down, held, up, back;
    Vector2 pos;
    bool operator==(const Seen&) const = default;
};
Seen Look() {
    return {Input::GetMouseButtonDown(), Input::GetMouseButton(), Input::GetMouseButtonUp(), Input::BackKeyDown(),
            Input::mousePosition()};
}
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

class InputRecordingTest : public EngineFixture {
protected:
    void TearDown() override {
        InputRecording::Stop();
        EngineFixture::TearDown();
    }
    // Replays `text` and records what the replay applies into `path`.
    bool StartRecordingAndReplay(const std::string& text) {
        return InputRecording::StartReplayText(text, "two-fingers.jsonl") && InputRecording::StartRecording(path);
    }
    // One file per test: ctest runs the tests side by side.
    std::string path = testing::TempDir() + "input_recording_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
};

TEST_F(InputRecordingTest, ReplayShowsTheGameTheSamePointerFrameByFrame) {
    ASSERT_TRUE(InputRecording::StartRecording(path));
    // A stroke: press, drag over several frames (two moves in one frame), release; then the back key.
    std::vector<std::vector<InputEvent>> script(12);
    script[2] = {{InputEventType::PointerDown, {100.25f, 200.5f}}};
    script[3] = {{InputEventType::PointerMove, {110, 205}}, {InputEventType::PointerMove, {120.125f, 210}}};
    script[5] = {{InputEventType::PointerMove, {130, 220}}};
    script[6] = {{InputEventType::PointerUp, {131, 221}}};
    script[9] = {{InputEventType::BackKey, {}}};
    std::vector<Seen> recorded;
    for (const auto& frame : script) {
        for (const auto& e : frame) Input::Inject(e);
        Frames(1);
        recorded.push_back(Look());
    }
    InputRecording::Stop();
    const std::string file = ReadAll(path);
    EXPECT_NE(file.find("{\"frame\":3,\"type\":\"down\",\"x\":100.25,\"y\":200.5}"), std::string::npos) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 6);

    // A fresh engine replays it; live input during the replay is ignored.
    ResetAll();
    World::Get().CreateScene("Test");
    ASSERT_TRUE(InputRecording::StartReplay(path));
    std::vector<Seen> replayed;
    for (size_t i = 0; i < script.size(); ++i) {
        if (i == 4) Input::Inject({InputEventType::PointerUp, {1, 1}});
        Frames(1);
        replayed.push_back(Look());
    }
    EXPECT_EQ(InputRecording::pendingReplayEvents(), 0u);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_TRUE(replayed[i] == recorded[i]) << "frame " << i + 1;
    EXPECT_TRUE(recorded[2].down && recorded[2].held);
    EXPECT_TRUE(recorded[6].up && !recorded[6].held);
    EXPECT_TRUE(recorded[9].back);
}

TEST_F(InputRecordingTest, BadRecordingsNameTheFileAndLineAndPlayNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2}\nnot json\n", "rec.jsonl:2: not a JSON object"},
        {"{\"frame\":0,\"type\":\"down\"}\n", "rec.jsonl:1: \"frame\" must be a frame number"},
        {"{\"frame\":2,\"type\":\"tap\"}\n", "rec.jsonl:1: \"type\" must be one of"},
        {"{\"frame\":5,\"type\":\"up\"}\n{\"frame\":4,\"type\":\"up\"}\n", "rec.jsonl:2: frames must not go backwards"},
        {"{\"frame\":5,\"type\":\"move\",\"x\":\"left\"}\n", "rec.jsonl:1: \"x\" must be a number"},
        {"{\"frame\":3,\"type\":\"frame\",\"dt\":-1}\n", "rec.jsonl:1: \"dt\" must be a frame length"},
        {"{\"frame\":3,\"type\":\"frame\"}\n", "rec.jsonl:1: \"dt\" must be a frame length"},
        {"{\"frame\":3,\"type\":\"down\",\"pointer\":-1}\n", "rec.jsonl:1: \"pointer\" must be a pointer number"},
        {"{\"frame\":3,\"type\":\"down\",\"pointer\":\"two\"}\n", "rec.jsonl:1: \"pointer\" must be a pointer number"},
        {"{\"frame\":3,\"type\":\"key\"}\n", "rec.jsonl:1: \"key\" must be the name of a key"},
        {"{\"frame\":3,\"type\":\"key\",\"key\":\"\"}\n", "rec.jsonl:1: \"key\" must be the name of a key"},
        {"{\"frame\":3,\"type\":\"key\",\"key\":12}\n", "rec.jsonl:1: \"key\" must be the name of a key"},
        {"{\"frame\":3,\"type\":\"key\",\"key\":\"R\",\"mods\":\"ctrl\"}\n", "rec.jsonl:1: \"mods\" must be an array"},
        {"{\"frame\":3,\"type\":\"key\",\"key\":\"R\",\"mods\":[\"hyper\"]}\n", "rec.jsonl:1: \"mods\" must be an array"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(InputRecording::StartReplayText(c.text, "rec.jsonl")) << c.text;
        EXPECT_TRUE(log.Contains(c.message)) << c.text;
        EXPECT_FALSE(InputRecording::isReplaying());
    }
    LogCapture log;
    EXPECT_FALSE(InputRecording::StartReplay("/nonexistent/dir/rec.jsonl"));
    EXPECT_TRUE(log.Contains("/nonexistent/dir/rec.jsonl"));
}

TEST_F(InputRecordingTest, AWindowRecordingGivesEachFrameItsRecordedLength) {
    ASSERT_TRUE(InputRecording::StartReplayText(
        "{\"frame\":1,\"type\":\"frame\",\"dt\":0.02}\n"
        "{\"frame\":2,\"type\":\"frame\",\"dt\":0.0125}\n"
        "{\"frame\":2,\"type\":\"down\",\"x\":10,\"y\":20}\n",
        "window.jsonl"));
    EXPECT_EQ(InputRecording::ReplayFrameTime(1), 0.02);
    EXPECT_EQ(InputRecording::ReplayFrameTime(2), 0.0125);
    EXPECT_FALSE(InputRecording::ReplayFrameTime(3).has_value()) << "frames without a length use the headless clock";
    EXPECT_EQ(InputRecording::pendingReplayEvents(), 1u) << "frame lengths are not input events";
    InputRecording::Stop();
    EXPECT_FALSE(InputRecording::ReplayFrameTime(1).has_value());
}

TEST_F(InputRecordingTest, KeyPressesRecordWithTheirModifiersAndReplayInTheirFrame) {
    ASSERT_TRUE(InputRecording::StartRecording(path));
    // Frame 2: F12 alone; frame 4: Ctrl+R and a pointer press; frame 6: Ctrl+Shift+S.
    std::vector<std::vector<InputEvent>> script(8);
    script[1] = {InputEvent::KeyPress("F12")};
    script[3] = {InputEvent::KeyPress("R", KeyMod::Ctrl), {InputEventType::PointerDown, {5, 6}}};
    script[5] = {InputEvent::KeyPress("S", KeyMod::Ctrl | KeyMod::Shift)};
    struct Keys {
        bool f12, ctrlR, plainR, ctrlShiftS, ctrlS;
        bool operator==(const Keys&) const = default;
    };
    auto look = [] {
        return Keys{Input::GetKeyDown("F12"), Input::GetKeyDown("R", KeyMod::Ctrl), Input::GetKeyDown("R"),
                    Input::GetKeyDown("s", KeyMod::Ctrl | KeyMod::Shift), Input::GetKeyDown("S", KeyMod::Ctrl)};
    };
    std::vector<Keys> recorded;
    for (const auto& frame : script) {
        for (const auto& e : frame) Input::Inject(e);
        Frames(1);
        recorded.push_back(look());
    }
    InputRecording::Stop();
    EXPECT_EQ(ReadAll(path),
              "{\"frame\":2,\"type\":\"key\",\"key\":\"F12\"}\n"
              "{\"frame\":4,\"type\":\"key\",\"key\":\"R\",\"mods\":[\"ctrl\"]}\n"
              "{\"frame\":4,\"type\":\"down\",\"x\":5.0,\"y\":6.0}\n"
              "{\"frame\":6,\"type\":\"key\",\"key\":\"S\",\"mods\":[\"ctrl\",\"shift\"]}\n");
    // A key is down only in its frame, and only with exactly its modifiers.
    EXPECT_TRUE(recorded[1] == (Keys{true, false, false, false, false}));
    EXPECT_TRUE(recorded[2] == (Keys{}));
    EXPECT_TRUE(recorded[3] == (Keys{false, true, false, false, false}));
    EXPECT_TRUE(recorded[5] == (Keys{false, false, false, true, false}));

    ResetAll();
    World::Get().CreateScene("Test");
    ASSERT_TRUE(InputRecording::StartReplay(path));
    for (size_t i = 0; i < script.size(); ++i) {
        Frames(1);
        EXPECT_TRUE(look() == recorded[i]) << "frame " << i + 1;
    }
}

namespace {
// Notes every application pause hook with the frame it came in and whether it was the background.
struct PauseProbe : Component {
    std::vector<std::string>* seen = nullptr;
    void OnApplicationPause(bool paused) override {
        seen->push_back(std::to_string(Time::frameCount()) + (paused ? " pause" : " resume") +
                        (Application::isInBackground() ? " background" : " foreground"));
    }
};
}  // namespace

TEST_F(InputRecordingTest, GoingToTheBackgroundAndBackIsRecordedAndReplayedThroughThePauseHook) {
    auto run = [](std::vector<std::string>& seen, bool live) {
        GameObject::Create("Probe")->AddComponent<PauseProbe>()->seen = &seen;
        for (int frame = 1; frame <= 8; ++frame) {
            if (live && frame == 3) Input::Inject({InputEventType::Background, {}});
            if (live && frame == 4) Input::Inject({InputEventType::Background, {}});  // already there: nothing
            if (live && frame == 6) Input::Inject({InputEventType::Foreground, {}});
            Frames(1);
        }
    };
    ASSERT_TRUE(InputRecording::StartRecording(path));
    std::vector<std::string> recorded;
    run(recorded, true);
    InputRecording::Stop();
    EXPECT_EQ(recorded, (std::vector<std::string>{"3 pause background", "6 resume foreground"}));
    EXPECT_EQ(ReadAll(path), "{\"frame\":3,\"type\":\"background\"}\n{\"frame\":6,\"type\":\"foreground\"}\n");

    ResetAll();
    World::Get().CreateScene("Test");
    ASSERT_TRUE(InputRecording::StartReplay(path));
    std::vector<std::string> replayed;
    run(replayed, false);
    EXPECT_EQ(replayed, recorded);
    EXPECT_FALSE(Application::isInBackground());
}

TEST_F(InputRecordingTest, ASecondFingerIsIgnoredWhileTheFirstIsDownAndTheRecordingKeepsBoth) {
    // Two touch points: the first finger (lines without "pointer", as every older recording has them)
    // presses and drags; a second finger presses, moves and lifts meanwhile; then the second finger
    // presses alone, and now it is the pointer.
    const std::string text =
        "{\"frame\":1,\"type\":\"down\",\"x\":10,\"y\":10}\n"
        "{\"frame\":2,\"type\":\"down\",\"x\":50,\"y\":50,\"pointer\":1}\n"
        "{\"frame\":3,\"type\":\"move\",\"x\":60,\"y\":60,\"pointer\":1}\n"
        "{\"frame\":3,\"type\":\"move\",\"x\":12,\"y\":12}\n"
        "{\"frame\":4,\"type\":\"up\",\"x\":70,\"y\":70,\"pointer\":1}\n"
        "{\"frame\":5,\"type\":\"up\",\"x\":12,\"y\":12}\n"
        "{\"frame\":6,\"type\":\"down\",\"x\":80,\"y\":80,\"pointer\":1}\n";
    const std::vector<Seen> expected = {
        {true, true, false, false, {10, 10}},   // the first finger goes down
        {false, true, false, false, {10, 10}},  // the second finger's press is not seen
        {false, true, false, false, {12, 12}},  // only the first finger's move counts
        {false, true, false, false, {12, 12}},  // the second finger lifting releases nothing
        {false, false, true, false, {12, 12}},  // the first finger lifts
        {true, true, false, false, {80, 80}},   // alone now, the other finger is the pointer
    };
    ASSERT_TRUE(StartRecordingAndReplay(text));
    for (size_t i = 0; i < expected.size(); ++i) {
        Frames(1);
        EXPECT_TRUE(Look() == expected[i]) << "frame " << i + 1;
    }
    InputRecording::Stop();
    // The recording made of the replay keeps the second finger's events, marked as such.
    const std::string file = ReadAll(path);
    EXPECT_NE(file.find("\"type\":\"down\",\"x\":50.0,\"y\":50.0,\"pointer\":1}"), std::string::npos) << file;
    EXPECT_NE(file.find("{\"frame\":1,\"type\":\"down\",\"x\":10.0,\"y\":10.0}"), std::string::npos) << file;

    // With multi-touch on, every finger drives the pointer.
    ResetAll();
    World::Get().CreateScene("Test");
    Input::multiTouchEnabled = true;
    Input::Inject({InputEventType::PointerDown, {10, 10}, 0});
    Input::Inject({InputEventType::PointerMove, {50, 50}, 1});
    Frames(1);
    Input::multiTouchEnabled = false;
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 50));
}

TEST_F(InputRecordingTest, EveryFingerDownIsListedAndTheWheelIsRecordedAndReplayed) {
    // Two fingers (a pinch) and a turn of the wheel: the one pointer keeps to the first finger, the list
    // of pointers down holds both while they are down, and the wheel's notches last one frame.
    const std::string text =
        "{\"frame\":1,\"type\":\"down\",\"x\":10,\"y\":10}\n"
        "{\"frame\":2,\"type\":\"down\",\"x\":50,\"y\":50,\"pointer\":1}\n"
        "{\"frame\":3,\"type\":\"move\",\"x\":60,\"y\":65,\"pointer\":1}\n"
        "{\"frame\":4,\"type\":\"up\",\"x\":60,\"y\":65,\"pointer\":1}\n"
        "{\"frame\":5,\"type\":\"wheel\",\"x\":30,\"y\":40,\"amount\":-2}\n";
    ASSERT_TRUE(StartRecordingAndReplay(text));
    using Down = std::vector<std::pair<int, Vector2>>;
    Frames(1);
    EXPECT_EQ(Input::PointersDown(), (Down{{0, {10, 10}}}));
    Frames(1);
    EXPECT_EQ(Input::PointersDown(), (Down{{0, {10, 10}}, {1, {50, 50}}}));
    Frames(1);
    EXPECT_EQ(Input::PointersDown(), (Down{{0, {10, 10}}, {1, {60, 65}}}));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
    Frames(1);
    EXPECT_EQ(Input::PointersDown(), (Down{{0, {10, 10}}}));
    EXPECT_EQ(Input::WheelThisFrame(), 0);
    Frames(1);
    EXPECT_EQ(Input::WheelThisFrame(), -2);
    Frames(1);
    EXPECT_EQ(Input::WheelThisFrame(), 0);
    InputRecording::Stop();
    const std::string file = ReadAll(path);
    EXPECT_NE(file.find("\"type\":\"wheel\",\"x\":30.0,\"y\":40.0,\"amount\":-2.0}"), std::string::npos) << file;
    // A wheel line without its notches is refused.
    EXPECT_FALSE(InputRecording::StartReplayText("{\"frame\":1,\"type\":\"wheel\",\"x\":1,\"y\":1}\n", "bad.jsonl"));
}

// A recording saved by an editor elsewhere: a byte order mark first, CR LF line ends. It replays as
// the plain one does.
TEST_F(InputRecordingTest, ARecordingWithAByteOrderMarkAndCrLfLineEndsReplays) {
    const std::string plain = "{\"frame\":2,\"type\":\"down\",\"x\":10,\"y\":20}\n{\"frame\":3,\"type\":\"up\",\"x\":10,\"y\":20}\n";
    const std::string dos = "\xEF\xBB\xBF{\"frame\":2,\"type\":\"down\",\"x\":10,\"y\":20}\r\n\r\n{\"frame\":3,\"type\":\"up\",\"x\":10,\"y\":20}\r\n";
    std::vector<Seen> seen[2];
    for (int i = 0; i < 2; ++i) {
        Time::Reset();
        Runtime::ResetAccumulator();
        Input::Reset();
        LogCapture log;
        ASSERT_TRUE(InputRecording::StartReplayText(i ? dos : plain, "rec.jsonl")) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_EQ(InputRecording::pendingReplayEvents(), 2u);
        for (int f = 0; f < 4; ++f) {
            Frames(1);
            seen[i].push_back(Look());
        }
        InputRecording::Stop();
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_TRUE(seen[1][1].down);
}

// A recording far larger than any real one (a FIFO, a device) is refused before it is read.
TEST_F(InputRecordingTest, ARecordingThatIsTooLargeOrNoRegularFileIsRefusedAtOnce) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "{\"frame\":1,\"type\":\"back\"}\n";
    }
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(ContentLimits::kMaxRecordingBytes) + 1), 0);
    for (const std::string& file : {path, std::string("/dev/zero")}) {
        LogCapture log;
        EXPECT_FALSE(InputRecording::StartReplay(file)) << file;
        EXPECT_TRUE(log.Contains(file == path ? "is larger than 67108864 bytes" : "/dev/zero is a device, not a regular file"))
            << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_FALSE(InputRecording::isReplaying());
    }
    std::remove(path.c_str());
}
