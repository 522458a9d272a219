// Long play: the bot plays the headless game for 300,000 frames (about 83 minutes of game time, every
// stage many times over) and the resident memory at the end is compared with the memory once the first
// stage is cleared. Whatever the game keeps per frame or per stage shows up as growth; more than 2 MB
// fails the run.
#include "BenchSupport.h"
#include "engine/app/EventLog.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {


constexpr int kFrames = 300000;
constexpr double kAllowedGrowthMb = 2.0;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakAutoplayResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        int cleared = 0;
        auto previous = Engine::EventLog::SetListener([&cleared](const nlohmann::ordered_json& e) {
            if (e["event"] == "sdk" && e["notice"] == "level_completed") ++cleared;
        });
        Project::Game::BootOptions boot;
        boot.stageNumber = 1;
        boot.autoplay = true;
        BenchSupport::StartGame("soak", boot);

        double afterFirst = 0.0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            Engine::Runtime::Frame(1.0 / 60.0);
            if (afterFirst == 0.0 && cleared > 0) afterFirst = ResidentMb();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double atEnd = ResidentMb();
        Engine::EventLog::SetListener(previous);
        BenchSupport::StopGame();

        state.counters["stages_cleared"] = cleared;
        state.counters["rss_after_first_stage_mb"] = afterFirst;
        state.counters["rss_at_end_mb"] = atEnd;
        state.counters["rss_growth_mb"] = atEnd - afterFirst;
        state.counters["fps"] = kFrames / seconds;
        if (cleared < 2) state.SkipWithError("the bot cleared fewer than two stages");
        else if (atEnd - afterFirst > kAllowedGrowthMb) state.SkipWithError("resident memory grew by more than 2 MB");
    }
}
BENCHMARK(BM_SoakAutoplayResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
