/*
 * Shows and hides a single splash object, whose active state is the only record of a hit, so Reset
 * also clears what IsHit reports.
 */
#include "stage/GimmickLava.h"

#include "engine/core/Registry.h"
#include "stage/StageServices.h"

namespace Project::Game {

void GimmickLava::Awake() { Reset(); }

void GimmickLava::HitDestroyer(const Engine::Vector3& position) {
    if (!effect) return;
    Engine::Vector3 p = effect->transform().position();
    // Only x follows the body; y and z stay where the effect was placed.
    p.x = position.x;
    effect->transform().setPosition(p);
    // A second body going in splashes again where it went in.
    effect->SetActive(true);
    StageServices::RestartParticles(effect.get());
}

void GimmickLava::HitReaction() { StageServices::PlaySe(GameSe::LavaFall); }

void GimmickLava::Reset() {
    if (effect) effect->SetActive(false);
}

}  // namespace Project::Game

using Project::Game::GimmickLava;

REGISTER_COMPONENT(GimmickLava, "GimmickLava") { t.Field("effect", &GimmickLava::effect); }
