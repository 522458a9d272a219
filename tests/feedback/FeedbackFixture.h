// FeedbackFixture: a fresh world with one scene, the loopback sound output stepped by the frame loop
// (as a headless run does), a settings store in a temporary folder, and short test tones.
#pragma once
#include "engine/app/Application.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace FeedbackTesting {

inline std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, float seconds) {
    const int rate = 22050;
    std::vector<int16_t> pcm(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate));
    return Engine::AudioClip::FromPcm(name, std::move(pcm), 1, rate);
}

class FeedbackFixture : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("stretchcar-feedback-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::ResetAll();
        ASSERT_TRUE(Engine::AudioSystem::Init(true));
        Engine::Runtime::AddModule(std::make_unique<Engine::AudioModule>());
        Engine::World::Get().CreateScene("Test");
    }

    void TearDown() override {
        Engine::ResetAll();
        Engine::AudioSystem::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Runs whole frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Runtime::Frame(kFrame);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // A fresh start of the game: the world (and so every manager) is rebuilt; the settings stay.
    void Restart() {
        Engine::World::Reset();
        Engine::World::Get().CreateScene("Test");
    }

    std::filesystem::path dataDir;
};

}  // namespace FeedbackTesting
