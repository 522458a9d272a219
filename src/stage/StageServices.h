// StageServices: how stage objects (and the car) reach the game scene's managers (the game sounds,
// the effects and the HUD's coin display). The managers are looked up in the loaded scenes when
// needed; the HUD's code installs how a coin total is shown. A scene without them (a test, a tool)
// simply goes without.
#pragma once
#include "feedback/GameSe.h"

#include <cstdint>
#include <functional>

namespace Engine {
class GameObject;
}


namespace Project::Game {

class EffectManager;
class GameSoundManager;

class StageServices {
public:
    static GameSoundManager* Sound();
    static EffectManager* Effects();
    // One-shot game sound with its vibration.
    static void PlaySe(GameSe se);
    // The HUD's coin counter shows `total` at once, without counting up.
    static void ShowCoinTotal(int32_t total);
    // How a coin total reaches the HUD: installed by the HUD's code, which sits above the stage.
    static std::function<void(int32_t)>& CoinTotalDisplay();
    // Starts every particle system of `effect` and its descendants again from the beginning (they
    // play by themselves only when first woken, and pooled or re-shown effects are woken once).
    static void RestartParticles(Engine::GameObject* effect);
};

}  // namespace Project::Game
