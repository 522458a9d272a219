/*
 * Looks up, at the moment of each call, the objects that HUD code needs, so callers keep no wiring
 * of their own. Master tables come through two settable pointers, the input dispatcher through a
 * settable function, and the managers from the stage services or a search of the active world.
 */
#include "progression/HudLinks.h"

#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "feedback/GameSoundManager.h"
#include "progression/MasterDataStore.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"
#include "stage/EffectManager.h"
#include "stage/StageServices.h"

namespace Project::Game {

namespace {
// Neither pointer owns its store: whoever sets one must set it back to null before destroying the
// store, because MasterData() dereferences it.
MasterDataStore* externalStore = nullptr;
MasterDataStore* runStore = nullptr;
std::function<Engine::EventSystem*()>& UiInputSource() {
    static std::function<Engine::EventSystem*()> source;
    return source;
}
}

MasterDataStore& HudLinks::MasterData() {
    if (externalStore) return *externalStore;
    if (runStore) return *runStore;
    static MasterDataStore own;
    return own;
}

void HudLinks::SetMasterData(MasterDataStore* store) { externalStore = store; }
void HudLinks::SetRunMasterData(MasterDataStore* store) { runStore = store; }

Engine::EventSystem* HudLinks::UiInput() {
    // An empty function tests false, so setting a null source brings back the current dispatcher.
    if (auto& source = UiInputSource()) return source();
    return Engine::EventSystem::current();
}

void HudLinks::SetUiInputSource(std::function<Engine::EventSystem*()> source) { UiInputSource() = std::move(source); }

// The sounds and effects are found where the stage finds them.
GameSoundManager* HudLinks::Sound() { return StageServices::Sound(); }
EffectManager* HudLinks::Effect() { return StageServices::Effects(); }
SkinManager* HudLinks::Skin() { return Engine::World::Get().FindFirstActive<SkinManager>(); }
UiManager* HudLinks::Ui() { return Engine::World::Get().FindFirstActive<UiManager>(); }

}  // namespace Project::Game
