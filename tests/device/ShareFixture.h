// ShareFixture: a clean engine with its own empty data folder and pictures folder (XDG_PICTURES_DIR),
// no pending screen captures, and the event log collected in `events`.
#pragma once
#include "EngineFixture.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/render/ScreenCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Points the data path, the pictures folder and the event log at one temporary folder and one
// vector, so files left by one test cannot show up in the next. A derived fixture calls this SetUp
// first, so that its own objects are created with the paths and the listener already in place.
class ShareFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/stretchcar-share-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Engine::Application::SetPersistentDataPath(dir / "data");
        pictures = dir / "pictures";
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        Engine::ScreenCapture::Reset();
        previous = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    }
    void TearDown() override {
        // The listener captures this fixture, so the earlier one goes back first; what the engine
        // logs while shutting down is not collected.
        Engine::EventLog::SetListener(previous);
        EngineFixture::TearDown();
        Engine::ScreenCapture::Reset();
        Engine::Application::SetPersistentDataPath(dir / "closed");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // at once.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The pictures in the game's folder of the pictures folder.
    std::vector<std::filesystem::path> SavedPictures() const {
        std::vector<std::filesystem::path> out;
        // With an error code, a missing folder gives an empty range instead of an exception: no
        // folder, no pictures.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(pictures / "Stretch Car", ec)) out.push_back(entry.path());
        return out;
    }

    std::filesystem::path dir, pictures;
    std::vector<nlohmann::ordered_json> events;
    Engine::EventLog::Listener previous;
};
