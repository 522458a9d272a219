// Costs of the game scene: one frame of the busiest stage (logic and physics; then with the draw lists
// built), the same with its gimmicks many times over, and the whole headless autoplay of every stage
// without rasterising, in frames per second.
#include "BenchSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "persistence/GameDataManager.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>


namespace {

using Project::Game::GameDataManager;
using Project::Game::GameManager;
using Project::Game::GameState;

// A fresh run at `stage` with the bot playing, in a data folder of its own; `screen`: on an off-screen
// device of the phone's layout size that draws only what is captured.
void StartGame(int stage, bool screen = false, const std::string& stageFile = "") {
    Project::Game::BootOptions boot;
    boot.stageNumber = stage;
    boot.stageFile = stageFile;
    boot.autoplay = true;
    if (screen) {
        boot.display = Project::Game::BootOptions::Display::Headless;
        boot.width = 750;
        boot.height = 1334;
    }
    BenchSupport::StartGame("game", boot);
}

// Plays the busiest stage (the last one: belts, lava, saws) until its play is well under way.
void ToBusiestPlay(bool screen = false, const std::string& stageFile = "") {
    StartGame(12, screen, stageFile);
    for (int i = 0; i < 900; ++i) Engine::Runtime::Frame(1.0 / 60.0);
}

void BM_BusiestStageFrameLogicAndPhysics(benchmark::State& state) {
    ToBusiestPlay();
    for (auto _ : state) Engine::Runtime::Frame(1.0 / 60.0);
    BenchSupport::StopGame();
}
BENCHMARK(BM_BusiestStageFrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_BusiestStageFrameWithDrawLists(benchmark::State& state) {
    ToBusiestPlay(true);
    for (auto _ : state) {
        Engine::Runtime::Frame(1.0 / 60.0);
        Engine::RenderModule::Ensure().BuildOnly();
    }
    BenchSupport::StopGame();
    Engine::Runtime::SetRasterizeUncapturedFrames(true);
}
BENCHMARK(BM_BusiestStageFrameWithDrawLists)->Unit(benchmark::kMicrosecond);

// The busiest stage's document.
nlohmann::json BusiestStage() {
    std::ifstream in(std::string(STRETCHCAR_BENCH_ASSETS) + "/Stages/Stage12.json");
    return nlohmann::json::parse(in);
}

// `copy` renamed as copy number `k` (its name, then `mark` and k), and the refs inside it that point
// into it pointed into the copy.
void RenameCopy(nlohmann::json& copy, const char* mark, int k) {
    const std::string from = copy["name"].get<std::string>();
    std::string to = from;
    to += mark;
    to += std::to_string(k);
    copy["name"] = to;
    std::function<void(nlohmann::json&)> retarget = [&](nlohmann::json& j) {
        if (j.is_object()) {
            if (auto r = j.find("ref"); r != j.end() && r->is_string()) {
                const std::string ref = *r;
                if (ref == from || ref.rfind(from + "/", 0) == 0) *r = to + ref.substr(from.size());
            }
            for (auto& [key, value] : j.items()) retarget(value);
        } else if (j.is_array()) {
            for (auto& value : j) retarget(value);
        }
    };
    retarget(copy);
}

std::string WriteStage(const nlohmann::json& stage, const std::string& tag) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("stretchcar-bench-" + tag + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << stage.dump();
    return path.string();
}

// The busiest stage with each gimmick (belt, lava, saw, slow and power areas, coins) there `copies`
// times: the copies hang in rows 12 units apart below the course, the first `firstRowBelow` units
// down, out of the car's way. (The camera sees about 16 units below the car: rows from 12 down are in
// view and in the ground's boxes, and those within a screen and a half of the view stay awake; rows
// from 100 down are out of view and out of reach.) Refs inside a copy point to the copy.
std::string StageWithGimmicks(int copies, float firstRowBelow = 12.0f) {
    using nlohmann::json;
    json stage = BusiestStage();
    const auto isGimmick = [](const json& o) {
        const std::string name = o.value("name", "");
        for (const char* kind : {"Belt", "Lava", "Saw", "SlowArea", "PowerArea", "Coin"})
            if (name.rfind(kind, 0) == 0) return true;
        return false;
    };
    std::vector<json> gimmicks;
    for (const json& child : stage["children"])
        if (isGimmick(child)) gimmicks.push_back(child);
    for (int k = 1; k < copies; ++k)
        for (json copy : gimmicks) {
            copy["position"][1] = copy["position"][1].get<float>() - firstRowBelow - 12.0f * static_cast<float>(k - 1);
            RenameCopy(copy, "_", k);
            stage["children"].push_back(copy);
        }
    return WriteStage(stage, "gimmicks-" + std::to_string(copies) + "-" + std::to_string(static_cast<int>(firstRowBelow)));
}

// The busiest stage `times` times as long: its course (everything but the start, the backdrop and the
// goal) laid again and again to the right, the goal at the far end. The car plays the first lap.
std::string StageLonger(int times) {
    using nlohmann::json;
    json stage = BusiestStage();
    constexpr float kLap = 104.0f;  // world units from one lap's start to the next (the goal stands at 99)
    std::vector<json> course;
    for (const json& child : stage["children"]) {
        const std::string name = child.value("name", "");
        if (name != "Start" && name != "Backdrop" && name != "Goal") course.push_back(child);
    }
    for (auto& child : stage["children"])
        if (child.value("name", "") == "Goal")
            child["position"][0] = child["position"][0].get<float>() + kLap * static_cast<float>(times - 1);
    for (int k = 1; k < times; ++k)
        for (json copy : course) {
            copy["position"][0] = copy["position"][0].get<float>() + kLap * static_cast<float>(k);
            RenameCopy(copy, "_lap", k);
            stage["children"].push_back(copy);
        }
    return WriteStage(stage, "long-" + std::to_string(times));
}

// One frame of play on the busiest stage with its gimmicks `range(0)` times over: near linear means the
// hundredfold stage costs at most 20 times the stage itself.
void BM_BusiestStageGimmicksTimes(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const std::string file = StageWithGimmicks(copies);
    ToBusiestPlay(false, file);
    for (auto _ : state) Engine::Runtime::Frame(1.0 / 60.0);
    BenchSupport::StopGame();
    std::filesystem::remove(file);
}
BENCHMARK(BM_BusiestStageGimmicksTimes)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// CPU seconds this thread has used.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Logic and physics per frame, in CPU microseconds, of the busiest stage's play from `file` (the
// catalogue's stage when empty): 900 frames into the play, the median of five runs of 120 frames.
double PlayMicrosecondsPerFrame(const std::string& file) {
    GameManager::stageFileOverride = file;
    ToBusiestPlay();
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        const double t0 = ThreadCpuSeconds();
        for (int i = 0; i < 120; ++i) Engine::Runtime::Frame(1.0 / 60.0);
        runs.push_back((ThreadCpuSeconds() - t0) * 1e6 / 120.0);
    }
    Engine::World::Reset();
    GameManager::stageFileOverride.clear();
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Cost follows what is near: in one run, the busiest stage made 10 and 100 times longer, and with its
// gimmicks 10 and 100 times over out of view, against the stage itself; and the stage through a stage
// file (as --stage loads it) against the same stage from the catalogue. Each figure is printed beside
// its floor; one above its floor fails the run.
void BM_CostFollowsWhatIsNear(benchmark::State& state) {
    struct Case {
        const char* name;
        std::string file;
        double floor;  // most allowed, as a multiple of the stage itself
    };
    for (auto _ : state) {
        const std::string plain = WriteStage(BusiestStage(), "plain");
        const double catalogue = PlayMicrosecondsPerFrame("");
        const double itself = PlayMicrosecondsPerFrame(plain);
        std::vector<Case> cases = {{"long_10x", StageLonger(10), 1.5},
                                   {"long_100x", StageLonger(100), 3.0},
                                   {"gimmicks_10x", StageWithGimmicks(10, 100), 1.5},
                                   {"gimmicks_100x", StageWithGimmicks(100, 100), 3.0},
                                   // In view and within reach of the view: awake, as they should be. No
                                   // floor; shown for how the cost stops growing past the rows in reach.
                                   {"gimmicks_10x_rows_in_view", StageWithGimmicks(10), 0},
                                   {"gimmicks_100x_rows_in_view", StageWithGimmicks(100), 0}};
        std::printf("%-28s %10s %8s %8s\n", "busiest stage", "us/frame", "ratio", "floor");
        std::printf("%-28s %10.1f\n", "catalogue", catalogue);
        const double fileRatio = itself / catalogue;
        std::printf("%-28s %10.1f %8.2f %8.2f%s\n", "stage file (--stage) 1x", itself, fileRatio, 1.15,
                    fileRatio > 1.15 ? "  ABOVE FLOOR" : "");
        state.counters["us_catalogue"] = catalogue;
        state.counters["us_stage_file"] = itself;
        state.counters["ratio_stage_file"] = fileRatio;
        bool above = fileRatio > 1.15;
        for (const Case& c : cases) {
            const double us = PlayMicrosecondsPerFrame(c.file);
            const double ratio = us / itself;
            state.counters[std::string("ratio_") + c.name] = ratio;
            if (c.floor > 0) {
                std::printf("%-28s %10.1f %8.2f %8.2f%s\n", c.name, us, ratio, c.floor, ratio > c.floor ? "  ABOVE FLOOR" : "");
                above = above || ratio > c.floor;
            } else {
                std::printf("%-28s %10.1f %8.2f %8s\n", c.name, us, ratio, "-");
            }
            std::filesystem::remove(c.file);
        }
        std::filesystem::remove(plain);
        std::fflush(stdout);
        if (above) state.SkipWithError("a figure is above its floor");
    }
}
BENCHMARK(BM_CostFollowsWhatIsNear)->Iterations(1)->Unit(benchmark::kSecond);

// The whole autoplay from stage 1 until the twelfth stage is cleared, without rasterising.
void BM_AutoplayAllStages(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        StartGame(1);
        int64_t n = 0;
        while (GameDataManager::GameData().stage <= 12 && n < 60000) {
            Engine::Runtime::Frame(1.0 / 60.0);
            ++n;
        }
        frames += n;
        state.counters["stages_left"] = 13 - GameDataManager::GameData().stage;
        BenchSupport::StopGame();
    }
    // Frames per CPU-second (a rate counter divides by the CPU time); the floor is 60,000.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["floor_frames_per_second"] = 60000;
}
BENCHMARK(BM_AutoplayAllStages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
