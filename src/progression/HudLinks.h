// HudLinks: where the HUD, the upgrade panel, the skin gauge and the result panel find the rest of the
// game: the run's master tables and the game scene's managers. One place, so that the wiring of the
// game container and the director can change without touching the panels.
#pragma once

#include <functional>

namespace Engine {
class EventSystem;
}

namespace Project::Game {

class MasterDataStore;
class GameSoundManager;
class EffectManager;
class SkinManager;
class UiManager;

class HudLinks {
public:
    // The master tables of the run: the director's. A store given with SetMasterData (tests) comes
    // first; with neither, an empty store owned here.
    static MasterDataStore& MasterData();
    static void SetMasterData(MasterDataStore* store);
    // The run's tables, handed down by the director for its lifetime (null when it goes).
    static void SetRunMasterData(MasterDataStore* store);

    // The application's UI input dispatcher (the director's; without a director, the current one).
    static Engine::EventSystem* UiInput();
    static void SetUiInputSource(std::function<Engine::EventSystem*()> source);

    // The game scene's managers; null (nothing played) while the scene has none.
    static GameSoundManager* Sound();
    static EffectManager* Effect();
    static SkinManager* Skin();
    static UiManager* Ui();
};

}  // namespace Project::Game
