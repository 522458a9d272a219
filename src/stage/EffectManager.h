// EffectManager: the game's effects (coin pickup, upgrade burst, goal confetti), each made from its configured
// template and played through the pool of the common effect manager. Lives on the game container.
#pragma once
#include "stage/CommonEffectManager.h"
#include "stage/GameEffect.h"

#include <map>

namespace Project::Game {

class EffectManager : public MyLib::CommonEffectManager {
public:
    // The template of `effect`, or null when it has none.
    const Engine::AssetReference* GetTemplate(GameEffect effect);
    // Plays `effect` at `position` (world units), Euler angles `angle` (degrees), uniform `scale`;
    // the effect's object, or null when the effect has no template.
    Engine::GameObject* Play(GameEffect effect, const Engine::Vector3& position,
                             const Engine::Vector3& angle = Engine::Vector3(0), float scale = 1);

    // Configured.
    Engine::AssetReference _getCoinTemplate;
    Engine::AssetReference _upgradeTemplate;
    Engine::AssetReference _confettiTemplate;

private:
    std::map<GameEffect, Engine::AssetReference> _templateTable;
    bool tableBuilt = false;
};

}  // namespace Project::Game
