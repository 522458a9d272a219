/*
 * Translates a game effect into a template and a pool key, then leaves renting and returning to
 * the base class. The key is the enum value, so each effect reuses only its own objects; Confetti,
 * for example, is pooled under 2.
 */
#include "stage/EffectManager.h"

namespace Project::Game {

const Engine::AssetReference* EffectManager::GetTemplate(GameEffect effect) {
    if (!tableBuilt) {
        // The templates are copied on the first lookup, so later changes to the fields do not
        // reach the table.
        _templateTable = {{GameEffect::GetCoin, _getCoinTemplate},
                          {GameEffect::Upgrade, _upgradeTemplate},
                          {GameEffect::Confetti, _confettiTemplate}};
        tableBuilt = true;
    }
    auto it = _templateTable.find(effect);
    // An unset template counts as a missing one, so Play gives null without renting.
    if (it == _templateTable.end() || it->second.empty()) return nullptr;
    return &it->second;
}

Engine::GameObject* EffectManager::Play(GameEffect effect, const Engine::Vector3& position,
                                        const Engine::Vector3& angle, float scale) {
    const Engine::AssetReference* t = GetTemplate(effect);
    if (!t) return nullptr;
    return PlayCore(*t, static_cast<int32_t>(effect), position, angle, scale);
}

}  // namespace Project::Game

using MyLib::CommonEffectManager;
using Project::Game::EffectManager;

REGISTER_COMPONENT(EffectManager, "EffectManager") {
    t.Inherit<CommonEffectManager>();
    t.Field("_getCoinTemplate", &EffectManager::_getCoinTemplate);
    t.Field("_upgradeTemplate", &EffectManager::_upgradeTemplate);
    t.Field("_confettiTemplate", &EffectManager::_confettiTemplate);
}
