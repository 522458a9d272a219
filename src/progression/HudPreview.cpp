/*
 * Puts the configured values into the shared player data, loads the master tables, then wires the
 * HUD and arms up to three independent timers that start play, open the success panel and press
 * its button. The timers count from the wiring, not from Start, so loading time is not part of
 * their delays.
 */
#include "progression/HudPreview.h"

#include "common/BehaviourTimers.h"
#include "engine/app/EventLog.h"
#include "engine/core/Registry.h"
#include "persistence/GameDataManager.h"
#include "progression/GameResultSuccess.h"
#include "progression/HudLinks.h"
#include "progression/MasterDataStore.h"
#include "progression/UiManager.h"

#include <string>

namespace Project::Game {

void HudPreview::Start() {
    // A reference to the live player data, so these values replace what was there in memory. They
    // are set before wiring so that code run from there reads them.
    GameData& data = GameDataManager::GameData();
    data.stage = stage;
    data.coin = coin;
    data.skinProgress = skinProgress;
    if (stageText) stageText->text = std::to_string(data.stage);
    if (progressImage) progressImage->fillAmount = progress;
    if (!ui) return;
    // The HUD reads prices and incomes: wire it once the run's tables are in, as the container does.
    Engine::Ref<HudPreview> self = this;
    HudLinks::MasterData().LoadAll([self] {
        if (self) self->Wire();
    });
}

void HudPreview::Wire() {
    ui->Initialize([] { Engine::EventLog::Emit("hud_preview_next_stage"); });
    if (startAfter >= 0) MyLib::BehaviourTimers::CallWaitForSeconds(this, startAfter, [this] {
        if (ui) ui->OnPlay();
    });
    if (openResultAfter >= 0) MyLib::BehaviourTimers::CallWaitForSeconds(this, openResultAfter, [this] {
        if (ui) ui->OpenResult(true);
    });
    // With openResultAfter 2 and tapNextAfter 5, the panel opens two seconds after wiring and the
    // button is pressed three seconds later.
    if (tapNextAfter >= 0) MyLib::BehaviourTimers::CallWaitForSeconds(this, tapNextAfter, [this] {
        if (ui && ui->_resultSuccess) ui->_resultSuccess->OnClickOkButton();
    });
}

}  // namespace Project::Game

REGISTER_COMPONENT(Project::Game::HudPreview, "HudPreview") {
    using H = Project::Game::HudPreview;
    t.Field("ui", &H::ui);
    t.Field("stageText", &H::stageText);
    t.Field("progressImage", &H::progressImage);
    t.Field("progress", &H::progress);
    t.Field("stage", &H::stage);
    t.Field("coin", &H::coin);
    t.Field("skinProgress", &H::skinProgress);
    t.Field("startAfter", &H::startAfter);
    t.Field("openResultAfter", &H::openResultAfter);
    t.Field("tapNextAfter", &H::tapNextAfter);
}
