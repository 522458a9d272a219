// GameSoundManager: turns the game's events into sound and vibration. Each GameSe has a clip and a
// vibration for one-shot play; Draw loops plainly, while the car's stretching (StretchA) and
// shortening (StretchB) loop as a rhythm of re-triggered one-shots interleaved with vibration pulses
// on the scaled game clock. Everything it plays is written to the event log. Lives on the game scene's
// container object and goes with the scene.
#pragma once
#include "common/TimerHandle.h"
#include "device/VibrationType.h"
#include "feedback/CommonSoundManager.h"
#include "feedback/GameSe.h"

#include <map>
#include <vector>

namespace Project::Game {

class GameSoundManager : public MyLib::CommonSoundManager {
public:
    struct SeData {
        Engine::AssetReference assetReference;  // empty: the value has no clip
        MyLib::VibrationType vibration = MyLib::VibrationType::None;
    };
    struct LoopVibrationSeData {
        float time = 0.0f;  // seconds of scaled game time between two plays of the clip
        std::vector<MyLib::VibrationType> vibrations;  // pulses spread evenly over `time`; empty: no rhythm
    };

    // --- configured: the clip of each GameSe ---
    Engine::AssetReference _seButtonTap{"Sounds/ButtonTap.wav"};
    Engine::AssetReference _seGameStart{"Sounds/GameStart.wav"};
    Engine::AssetReference _seGoal{"Sounds/Goal.wav"};
    Engine::AssetReference _seDraw{"Sounds/Draw.wav"};
    Engine::AssetReference _seUpgrade{"Sounds/Upgrade.wav"};
    Engine::AssetReference _seStretchA{"Sounds/StretchA.wav"};
    Engine::AssetReference _seStretchB{"Sounds/StretchB.wav"};
    Engine::AssetReference _seStretchEnd{"Sounds/StretchEnd.wav"};
    Engine::AssetReference _seShredder{"Sounds/Shredder.wav"};
    Engine::AssetReference _seLavaFall{"Sounds/LavaFall.wav"};
    Engine::AssetReference _seGetCoin{"Sounds/GetCoin.wav"};
    Engine::AssetReference _seFall{"Sounds/Fall.wav"};
    Engine::AssetReference _seBounce{"Sounds/Bounce.wav"};
    Engine::AssetReference _sePlatformLand{"Sounds/PlatformLand.wav"};
    Engine::AssetReference _seCrumble{"Sounds/Crumble.wav"};
    Engine::AssetReference _seWind{"Sounds/Wind.wav"};
    Engine::AssetReference _seStuck{"Sounds/Stuck.wav"};
    Engine::AssetReference _seBroken{"Sounds/Broken.wav"};
    Engine::AssetReference _seTooShort{"Sounds/TooShort.wav"};
    Engine::AssetReference _seTimeUp{"Sounds/TimeUp.wav"};
    Engine::AssetReference _seSlowStart{"Sounds/SlowStart.wav"};

    SeData GetSeData(GameSe se);
    LoopVibrationSeData GetLoopVibrationSeData(GameSe se);
    std::shared_ptr<Engine::AudioClip> GetAudioClip(GameSe se);

    void PlaySe(GameSe se, bool isVibration = true);
    void PlaySeLoop(GameSe se);
    bool IsPlayLoopSe(GameSe se) const;
    void StopSeLoop(GameSe se);
    void StopAllSeLoop();

    void PlayLoopSeAndVibration(GameSe se, const std::shared_ptr<Engine::AudioClip>& clip, float time,
                                const std::vector<MyLib::VibrationType>& vibrations);

private:
    void BuildTables();

    bool tablesBuilt = false;
    std::map<GameSe, SeData> _seTable;
    std::map<GameSe, LoopVibrationSeData> _loopVibrationSeTable;
    std::map<GameSe, std::shared_ptr<Engine::AudioClip>> _seClips;
    std::vector<GameSe> _playLoopSeList;
    std::map<GameSe, MyLib::TimerHandle> _loopSeDisposables;
};

}  // namespace Project::Game
