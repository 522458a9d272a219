// stroke_family: plays a family of plausible one-finger strokes on stages, headless and in parallel,
// and prints per stage how many of them cleared the stage, failed, or left the car waiting (neither
// within 30 s of the last stroke), crashed the game or were skipped (the stage ended before the chosen
// obstacle), how many strokes stayed open after the finger lifted, and the
// median time from a stall (the car standing still) to its respawn, the median time from a failure to
// the next moment the player can draw where it counts (the car in an open slow area again), and what
// the stalled cars stood on (their wheels, nose, tail or roof). With --watch-stuck the game fails no
// car for standing still; the tool counts the cars the stuck watch called stuck that then moved on by
// themselves (false stuck calls). Where the game answers a stroke thrown away by stopping time and
// showing the drawing hand again (the tutorial), the trial draws again, as a player would; the trials
// in which that happened are counted as "asked again", and their outcome is that of the last stroke.
//
// A trial plays one stage from the title: at every slow area but one it draws the stage's own solution
// stroke, as the autoplay does; at the chosen slow area (trial k takes area k mod n, so every obstacle
// of the stage is tried) it draws one stroke of the family instead: an arc, a line, a rise then a flat
// run, a hook or a wobble, 0.6 to 24 units long, at an angle a player would choose, with hand jitter, at
// a finger speed of 4 to 30 units per second of real time, begun inside the drawing area after a short
// reaction time. On a stage without slow areas the stroke comes once the car drives, 0.5 to 3 s in.
// Every trial is seeded from (seed, stage, index) and starts from a fresh world, clock, input, save and
// screen, so a run is the same run, byte for byte, whatever the job count and whichever stages come
// before it; --check-repeat plays every trial twice in a row and fails if the two differ.
//
//   build/tools/strokefamily/stroke_family [--strokes N] [--jobs J] [--seed S] [--stages LIST] [--skin K]
//                                          [--power-level L]
//                                          [--csv FILE] [--solutions] [--watch-stuck] [--check-repeat]
//                                          [--frame-time S | --frame-jitter MIN:MAX[:SEED]]
//
// LIST names catalogue stage numbers and stage files, comma-separated (default: every catalogue stage
// and every tools/strokefamily/stages/*.json). Times are seconds of real time. The game runs at 60 frames per
// second unless --frame-time or --frame-jitter (as the game's own options) say otherwise; the player
// keeps the same time whatever the rate (reactions, finger speed), so the tables of two rates compare
// the game alone. Counts of frames below are frames at 60 fps, i.e. sixtieths of a second.
#include "StrokeTrial.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace StrokeFamily;

// ------------------------------------------------------------------------------------ the run

std::string Encode(const TrialResult& r) {
    std::ostringstream s;
    s << static_cast<int>(r.outcome) << ' ' << (r.strokeLeftOpen ? 1 : 0) << ' ' << r.stallToRespawn << ' '
      << (r.reason.empty() ? "-" : r.reason) << ' ' << r.restAngle << ' ' << r.askedAgain << ' '
      << (r.shape.empty() ? "-" : r.shape) << ' ' << r.length << ' ' << r.failToDraw << ' ' << r.stuckCalled << ' '
      << r.movedOn << ' ' << r.fingerprint << ' ' << r.repeatDiffers;
    return s.str();
}

TrialResult Decode(const std::string& line) {
    std::istringstream s(line);
    TrialResult r;
    int outcome = 3, open = 0;
    std::string stall, rest;
    s >> outcome >> open >> stall >> r.reason >> rest >> r.askedAgain >> r.shape >> r.length >> r.failToDraw >>
        r.stuckCalled >> r.movedOn >> r.fingerprint >> r.repeatDiffers;
    r.restAngle = rest.empty() || rest == "nan" || rest == "-nan" ? std::nan("") : std::stod(rest);
    r.outcome = static_cast<Outcome>(outcome);
    r.strokeLeftOpen = open != 0;
    r.stallToRespawn = stall == "inf" ? std::numeric_limits<double>::infinity() : std::stod(stall);
    if (r.reason == "-") r.reason.clear();
    if (r.shape == "-") r.shape.clear();
    return r;
}

std::string Median(std::vector<double> v) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    if (std::isinf(m)) return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m);
    return buf;
}

// Which kinds of stroke clear which stage: per shape and length band, the share of its trials on each
// stage that cleared, and on how many stages that share is at least one half. A stroke kind that
// clears most stages turns them from puzzles into one gesture.
void PrintShapes(const std::vector<StageSpec>& stages, const std::vector<std::map<int, TrialResult>>& results) {
    struct Band {
        const char* name;
        float lo, hi;
    };
    const Band bands[] = {{"short (<4)", 0, 4}, {"medium (4-10)", 4, 10}, {"long (>=10)", 10, 1e9f}};
    const char* shapes[] = {"arc", "line", "rise-flat", "hook", "wobble"};
    std::printf("\ncleared by shape and length (share of that kind's trials on the stage; '.' under 5 trials)\n\n");
    std::printf("| shape | length |");
    for (const auto& st : stages) std::printf(" %s |", st.label.c_str());
    std::printf(" stages >= 50 %% |\n|---|---|");
    for (size_t s = 0; s < stages.size(); ++s) std::printf("---|");
    std::printf("---|\n");
    for (const char* shape : shapes)
        for (const Band& band : bands) {
            std::printf("| %s | %s |", shape, band.name);
            int most = 0, counted = 0;
            for (size_t s = 0; s < stages.size(); ++s) {
                int played = 0, cleared = 0;
                for (const auto& [k, r] : results[s]) {
                    if (r.outcome == Outcome::Skipped || r.shape != shape || r.length < band.lo || r.length >= band.hi) continue;
                    ++played;
                    if (r.outcome == Outcome::Cleared) ++cleared;
                }
                if (played < 5) {
                    std::printf(" . |");
                    continue;
                }
                ++counted;
                if (2 * cleared >= played) ++most;
                std::printf(" %.0f |", 100.0 * cleared / played);
            }
            std::printf(" %d/%d |\n", most, counted);
        }
}

}  // namespace

int main(int argc, char** argv) {
    int strokes = 300, jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    uint32_t seed = 1;
    std::string stageList, csv;
    CLI::App app{"Plays a family of plausible strokes on stages and prints what became of them."};
    app.add_option("--strokes", strokes, "Strokes per stage (default 300)")->check(CLI::PositiveNumber);
    app.add_option("--jobs", jobs, "Worker processes (default: up to 8)")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the family (default 1)");
    app.add_option("--stages", stageList, "Comma-separated catalogue stage numbers and stage files (default: all)");
    app.add_option("--csv", csv, "Also write one line per trial to FILE");
    app.add_option("--skin", skinId, "Play with this skin's car (default: a new player's)")->check(CLI::Range(1, 12));
    app.add_option("--power-level", powerLevel,
                   "Play with the power upgrade bought up to this level (default: a new player's, level 1)")
        ->check(CLI::Range(1, 30));
    app.add_flag("--solutions", solutionsOnly, "Draw the stages' own solution strokes instead of the family (a check)");
    app.add_option("--frame-time", frameTime, "Seconds per frame of the game (default 1/60)")->check(CLI::Range(0.001, 1.0));
    app.add_option("--frame-jitter", frameJitter, "Frames of MIN to MAX seconds drawn by a seeded generator (MIN:MAX[:SEED])")
        ->check([](const std::string& text) {
            std::string error;
            return Engine::FrameJitter::Parse(text, error) ? std::string() : error;
        });
    app.add_flag("--check-repeat", checkRepeat,
                 "Play every trial twice in a row in its worker and fail when the two plays differ in anything "
                 "(a check that no state survives from one trial to the next)");
    app.add_flag("--watch-stuck", watchStuck,
                 "Do not fail stuck cars: count how often the stuck watch called a car that then moved on by itself");
    CLI11_PARSE(app, argc, argv);
    GameManager::failWhenStuck = !watchStuck;

    Engine::AssetPath::SetRoot(STRETCHCAR_TOOL_ASSETS);
    std::vector<StageSpec> stages;
    auto addFile = [&](const std::string& f) {
        if (!std::filesystem::is_regular_file(f)) {
            std::fprintf(stderr, "stroke_family: no such stage file %s\n", f.c_str());
            std::exit(2);
        }
        stages.push_back({std::filesystem::path(f).stem().string(), 0, std::filesystem::absolute(f).string()});
    };
    if (stageList.empty()) {
        // Every catalogue stage (assets/Stages/StageNN.json), then the obstacle stages.
        for (int i = 1;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Stage%02d.json", i);
            if (!std::filesystem::is_regular_file(std::filesystem::path(STRETCHCAR_TOOL_ASSETS) / "Stages" / name)) break;
            stages.push_back({std::to_string(i), i, ""});
        }
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(STRETCHCAR_TOOL_STAGES))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) addFile(f);
    } else {
        std::stringstream ss(stageList);
        std::string item;
        while (std::getline(ss, item, ',')) {
            if (!item.empty() && std::all_of(item.begin(), item.end(), ::isdigit)) stages.push_back({item, std::stoi(item), ""});
            else addFile(item);
        }
    }

    // Workers: job w plays trials w, w + J, w + 2J, … of every stage and writes one line per trial. A
    // trial that takes its worker down (the game crashed) is counted as crashed, told on stderr, and a
    // new worker goes on with the rest of that job's trials, so one crash costs one trial, not a third
    // of the run.
    std::vector<std::map<int, TrialResult>> results(stages.size());
    std::vector<std::string> crashes;
    struct Task {
        size_t stage;
        int trial;
    };
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::vector<Task> tasks;  // this job's trials still to be reported, in the order it plays them
        size_t reported = 0;
        std::string pending;      // a line not yet ended
    };
    auto spawn = [&](Worker& w) {
        int fds[2];
        if (pipe(fds) != 0) std::exit(1);
        const std::vector<Task> todo(w.tasks.begin() + static_cast<std::ptrdiff_t>(w.reported), w.tasks.end());
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            Engine::Log::SetVerbose(false);
            const auto dataDir = std::filesystem::temp_directory_path() / ("stretchcar-strokes-" + std::to_string(::getpid()));
            for (const Task& t : todo) {
                Trial trial(stages[t.stage], t.trial, seed);
                TrialResult r = trial.Run(dataDir);
                if (checkRepeat) {
                    // Whatever the first play left behind in this process must not change the second.
                    Trial again(stages[t.stage], t.trial, seed);
                    if (Encode(again.Run(dataDir)) != Encode(r)) r.repeatDiffers = 1;
                }
                std::fprintf(out, "%zu %d %s\n", t.stage, t.trial, Encode(r).c_str());
                std::fflush(out);
            }
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            std::fclose(out);
            std::_Exit(0);
        }
        close(fds[1]);
        w.pid = pid;
        w.fd = fds[0];
        w.pending.clear();
    };
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        for (size_t s = 0; s < stages.size(); ++s)
            for (int k = w; k < strokes; k += jobs) workers[static_cast<size_t>(w)].tasks.push_back({s, k});
        if (!workers[static_cast<size_t>(w)].tasks.empty()) spawn(workers[static_cast<size_t>(w)]);
    }
    auto take = [&](Worker& w, const std::string& line) {
        std::istringstream s(line);
        size_t stage = 0;
        int k = 0;
        s >> stage >> k;
        std::string rest;
        std::getline(s, rest);
        if (stage < results.size()) results[stage][k] = Decode(rest);
        ++w.reported;
    };
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (auto& w : workers)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0}), owners.push_back(&w);
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[i];
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.pending.append(buf, static_cast<size_t>(n));
                for (size_t eol; (eol = w.pending.find('\n')) != std::string::npos;) {
                    take(w, w.pending.substr(0, eol));
                    w.pending.erase(0, eol + 1);
                }
                continue;
            }
            // The worker is gone: finished, or taken down by the trial it was playing.
            close(w.fd);
            w.fd = -1;
            int status = 0;
            waitpid(w.pid, &status, 0);
            if (w.reported >= w.tasks.size()) continue;
            const Task t = w.tasks[w.reported];
            TrialResult r;
            r.outcome = Outcome::Crashed;
            r.reason = WIFSIGNALED(status) ? "signal-" + std::to_string(WTERMSIG(status))
                                           : "exit-" + std::to_string(WEXITSTATUS(status));
            results[t.stage][t.trial] = r;
            crashes.push_back("stage " + stages[t.stage].label + " trial " + std::to_string(t.trial) + " (" + r.reason + ")");
            std::fprintf(stderr,
                         "stroke_family: stage %s trial %d crashed the game (%s); to see it again: "
                         "--stages %s --strokes %d --jobs 1 (the last trial)\n",
                         stages[t.stage].label.c_str(), t.trial, r.reason.c_str(), stages[t.stage].label.c_str(), t.trial + 1);
            ++w.reported;
            if (w.reported < w.tasks.size()) spawn(w);
        }
    }

    FILE* csvOut = csv.empty() ? nullptr : std::fopen(csv.c_str(), "w");
    if (csvOut) std::fprintf(csvOut, "stage,trial,outcome,stroke_left_open,stall_to_respawn,reason,rest_angle,asked_again,shape,length,fail_to_draw,fingerprint\n");
    std::printf("stroke family: %d strokes per stage, seed %u%s\n\n", strokes, seed,
                (std::string(skinId > 0 ? ", skin " + std::to_string(skinId) : "") +
                 (powerLevel > 0 ? ", power level " + std::to_string(powerLevel) : ""))
                    .c_str());
    std::printf("| stage | played | cleared | failed | left waiting | crashed | skipped | strokes left open | asked again | median stall→respawn (s) | median fail→draw again (s) | failures by reason | stalled on wheels/nose/tail/roof |%s\n",
                watchStuck ? " stuck called | moved on after |" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|%s\n", watchStuck ? "---|---|" : "");
    std::vector<double> stageFailToDraw;  // per catalogue stage, its median
    std::string worstStage;
    int allCalled = 0, allMovedOn = 0, allPlayed = 0;
    int allRests[4] = {0, 0, 0, 0};
    const char* names[] = {"cleared", "failed", "waiting", "skipped", "crashed"};
    for (size_t s = 0; s < stages.size(); ++s) {
        int count[5] = {0, 0, 0, 0, 0}, open = 0;
        std::vector<double> stalls, waits;
        int called = 0, movedOn = 0;
        std::map<std::string, int> reasons;
        int rests[4] = {0, 0, 0, 0}, asked = 0;
        for (const auto& [k, r] : results[s]) {
            ++count[static_cast<int>(r.outcome)];
            if (csvOut)
                std::fprintf(csvOut, "%s,%d,%s,%d,%g,%s,%s,%d,%s,%.2f,%g,%016llx\n", stages[s].label.c_str(), k,
                             names[static_cast<int>(r.outcome)], r.strokeLeftOpen ? 1 : 0, r.stallToRespawn, r.reason.c_str(),
                             std::isnan(r.restAngle) ? "" : std::to_string(r.restAngle).c_str(), r.askedAgain, r.shape.c_str(),
                             r.length, r.failToDraw, static_cast<unsigned long long>(r.fingerprint));
            if (r.outcome == Outcome::Skipped || r.outcome == Outcome::Crashed) continue;
            if (r.strokeLeftOpen) ++open;
            if (r.askedAgain > 0) ++asked;
            if (r.stallToRespawn >= 0) stalls.push_back(r.stallToRespawn);
            if (r.failToDraw >= 0) waits.push_back(r.failToDraw);
            called += r.stuckCalled;
            movedOn += r.movedOn;
            if (r.outcome == Outcome::Failed) ++reasons[r.reason.empty() ? "?" : r.reason];
            const std::string rest = RestName(r.restAngle);
            for (int i = 0; i < 4; ++i)
                if (rest == kRestNames[i]) ++rests[i], ++allRests[i];
        }
        // A crash is what the player got from that stroke: it counts as played (and not cleared).
        const int played = count[0] + count[1] + count[2] + count[4];
        auto pct = [&](int n) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f %%", played ? 100.0 * n / played : 0.0);
            return std::string(buf);
        };
        std::string why;
        for (const auto& [name, n] : reasons) why += (why.empty() ? "" : ", ") + name + " " + std::to_string(n);
        std::printf("| %s | %d | %s | %s | %s | %d | %d | %d | %d | %s | %s | %s | %d/%d/%d/%d |", stages[s].label.c_str(), played,
                    pct(count[0]).c_str(), pct(count[1]).c_str(), pct(count[2]).c_str(), count[4], count[3], open, asked,
                    Median(stalls).c_str(), Median(waits).c_str(),
                    why.empty() ? "-" : why.c_str(), rests[0], rests[1], rests[2], rests[3]);
        if (watchStuck) std::printf(" %d | %d (%s) |", called, movedOn, pct(movedOn).c_str());
        std::printf("\n");
        allCalled += called, allMovedOn += movedOn, allPlayed += played;
        if (stages[s].number > 0 && !waits.empty()) {
            const double m = std::stod(Median(waits) == "never" ? "1e9" : Median(waits));
            if (stageFailToDraw.empty() || m > *std::max_element(stageFailToDraw.begin(), stageFailToDraw.end()))
                worstStage = stages[s].label;
            stageFailToDraw.push_back(m);
        }
    }
    std::printf("\nstalled, all stages: wheels %d, nose %d, tail %d, roof %d\n", allRests[0], allRests[1], allRests[2],
                allRests[3]);
    if (!stageFailToDraw.empty())
        std::printf("fail→draw again over the catalogue stages: median of the stages' medians %s s, worst stage %s (%.2f s)\n",
                    Median(stageFailToDraw).c_str(), worstStage.c_str(),
                    *std::max_element(stageFailToDraw.begin(), stageFailToDraw.end()));
    if (watchStuck)
        std::printf("stuck watch: called in %d of %d trials; the car moved on by itself after %d (%.2f %% of the trials)\n",
                    allCalled, allPlayed, allMovedOn, allPlayed ? 100.0 * allMovedOn / allPlayed : 0.0);
    if (csvOut) std::fclose(csvOut);
    if (!solutionsOnly) PrintShapes(stages, results);
    int status = 0;
    if (checkRepeat) {
        std::vector<std::string> differ;
        size_t played = 0;
        for (size_t s = 0; s < stages.size(); ++s)
            for (const auto& [k, r] : results[s]) {
                ++played;
                if (r.repeatDiffers) differ.push_back("stage " + stages[s].label + " trial " + std::to_string(k));
            }
        std::printf("\nplayed twice in a row: %zu of %zu trials played differently the second time", differ.size(), played);
        for (size_t i = 0; i < differ.size(); ++i) std::printf("%s%s", i ? ", " : ": ", differ[i].c_str());
        std::printf("\n");
        if (!differ.empty()) status = 1;
    }
    if (!crashes.empty()) {
        std::printf("\n%zu trial(s) crashed the game:", crashes.size());
        for (const auto& c : crashes) std::printf(" %s;", c.c_str());
        std::printf("\n");
        return 1;
    }
    return status;
}
