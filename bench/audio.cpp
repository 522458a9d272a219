// Sound benchmarks: one frame of the sound manager's work with 32 playing sounds (the end-of-frame
// sweep and a channel volume change), and mixing one second of the busiest mix on the loopback device.
#include "engine/app/Application.h"
#include "engine/app/EngineReset.h"
#include "engine/assets/AssetPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "feedback/SoundManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

struct Setup {
    Setup() {
        Engine::AssetPath::SetRoot(STRETCHCAR_BENCH_ASSETS);
        Engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "stretchcar-bench-audio");
        Engine::AudioSystem::Init(true);
        Engine::ResetAll();
        Engine::World::Get().CreateScene("Bench");
    }
    ~Setup() {
        Engine::ResetAll();
        Engine::AudioSystem::Shutdown();
    }
};

const char* kClips[] = {"Sounds/ButtonTap.wav", "Sounds/GameStart.wav", "Sounds/Goal.wav",     "Sounds/Draw.wav",
                        "Sounds/Upgrade.wav",   "Sounds/StretchA.wav",  "Sounds/StretchB.wav", "Sounds/StretchEnd.wav",
                        "Sounds/Shredder.wav",  "Sounds/LavaFall.wav",  "Sounds/GetCoin.wav"};

void BM_SoundManagerFrameWith32Sounds(benchmark::State& state) {
    Setup setup;
    auto* manager = Engine::GameObject::Create("Sound")->AddComponent<MyLib::SoundManager>();
    manager->PlayBGM("Sounds/Bgm.ogg");
    for (int i = 0; i < 32; ++i) manager->PlaySE(manager->LoadAudioClip("Sounds/Bgm.ogg", MyLib::SoundType::SE), 0);
    float volume = 1.0f;
    for (auto _ : state) {
        manager->LateUpdate();
        volume = volume > 0.5f ? 0.4f : 0.9f;
        manager->ChangeVolumeSE(volume);
    }
    if (manager->SeSources().size() != 32) state.SkipWithError("sounds ended during the benchmark");
}
BENCHMARK(BM_SoundManagerFrameWith32Sounds)->Unit(benchmark::kMicrosecond);

void BM_LoopbackOneSecondOfTheBusiestMix(benchmark::State& state) {
    Setup setup;
    // The music, the drawing loop, both stretch rhythms overlapping, and every effect at once, twice.
    std::vector<std::unique_ptr<Engine::AudioVoice>> voices;
    auto add = [&voices](const char* address) {
        auto voice = std::make_unique<Engine::AudioVoice>();
        voice->SetClip(Engine::AudioClip::Load(address));
        voice->SetLoop(true);
        voice->Play();
        voices.push_back(std::move(voice));
    };
    add("Sounds/Bgm.ogg");
    for (int round = 0; round < 2; ++round)
        for (const char* clip : kClips) add(clip);
    for (int i = 0; i < 9; ++i) add(kClips[5 + i % 2]);
    const int rate = Engine::AudioSystem::sampleRate();
    std::vector<float> buffer(size_t(rate / 60 + 1) * 2);
    for (auto _ : state) {
        // One second as the frame loop renders it: sixty frames' worth.
        for (int frame = 0; frame < 60; ++frame) Engine::AudioSystem::Render({buffer.data(), size_t(rate / 60) * 2});
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["voices"] = static_cast<double>(voices.size());
}
BENCHMARK(BM_LoopbackOneSecondOfTheBusiestMix)->Unit(benchmark::kMillisecond);

}  // namespace
