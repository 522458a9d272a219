// StageServices: how stage objects reach the game scene's managers (the game sounds, the effects and
// the HUD's coin display). Each is looked up in the loaded scenes when needed; a scene without one
// (a test, a tool) simply goes without.
#pragma once
#include "feedback/GameSe.h"

#include <cstdint>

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
    // Starts every particle system of `effect` and its descendants again from the beginning (they
    // play by themselves only when first woken, and pooled or re-shown effects are woken once).
    static void RestartParticles(Engine::GameObject* effect);
};

}  // namespace Project::Game
