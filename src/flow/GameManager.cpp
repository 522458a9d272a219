#include "flow/GameManager.h"

#include "car/Car.h"
#include "car/DrawTutorial.h"
#include "car/CameraPivot.h"
#include "common/BehaviourTimers.h"
#include "device/PublisherSdk.h"
#include "engine/app/EventLog.h"
#include "engine/core/World.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SleepRegion.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "feedback/GameSoundManager.h"
#include "feedback/SoundManager.h"
#include "flow/FadeManager.h"
#include "flow/GameContainer.h"
#include "common/TimeManager.h"
#include "common/TransitionManager.h"
#include "persistence/GameDataManager.h"
#include "progression/SkinManager.h"
#include "progression/UiManager.h"
#include "stage/EffectManager.h"
#include "stage/GimmickLava.h"
#include "stage/SlowAreaManager.h"
#include "stage/StageManager.h"
#include "ui/BackButtonManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Project::Game {

using Project::Common::FadeManager;
using Project::Common::TimeManager;
using Project::Common::TransitionManager;

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::None: return "None";
        case GameState::Loading: return "Loading";
        case GameState::Title: return "Title";
        case GameState::InGame: return "InGame";
        case GameState::Goal: return "Goal";
        case GameState::Fail: return "Fail";
    }
    return "None";
}

void GameManager::Start() {
    // Every object of the scene exists now.
    if (auto* tm = TimeManager::Instance()) tm->Reset();
    Container::GameContainer* gc = gameContainer.get();
    drawSe = std::make_unique<DrawSE>(gc ? gc->Sound() : nullptr, gc ? gc->GameParameter().DrawVibrationInterval() : 1.0f);
    feedback.Attach(gc ? gc->Sound() : nullptr);
    stroke.Attach(drawCamera.get(), drawSe.get(), &feedback, slowArea.get(), gc);
    if (stage) stage->Initialize();
    // The back key with no dialog open pauses play (it does nothing outside play).
    if (auto* back = MyLib::BackButtonManager::Instance()) back->SetGenericAction([this] { OnPause(); });
    if (!gc) return;
    gc->Ui()->SetOnUpdateSkin([this](Car* c) { OnUpdateSkin(c); });
    // The slow areas of the tutorial stage open the tutorial through the container.
    Engine::Ref<Container::GameContainer> container(gc);
    slowArea->tutorial.exists = [container] { return container && container->Tutorial() != nullptr; };
    slowArea->tutorial.open = [container] {
        if (container && container->Tutorial()) container->Tutorial()->Open();
    };
    gc->Initialize([this] { OnNextStage(); }, [this] {
        OnUpdateSkin(gameContainer->Skin()->GetSkin());
        // Without a stage or a car there is nothing to play: the game stays in Loading (logged above).
        isLoadInitialized = stage && car;
    });
}

void GameManager::Update() {
    // While paused nothing of play runs: no stroke input, no ending tests, no slow areas.
    if (!paused) updateAction();
}

void GameManager::LateUpdate() {
    if (car && cameraPivot) cameraPivot->transform().setPosition(car->FrontPosition());
    KeepNearPartsAwake();
}

void GameManager::KeepNearPartsAwake() {
    // The pieces of the stage within about one and a half screens of the view and of the car stay
    // awake; farther ones sleep until they come that near (the view never reaches a sleeping one).
    using Box = Engine::SleepRegion::Box;
    Engine::Camera* view = cameraPivot ? cameraPivot->mainCamera.get() : nullptr;
    if (!view || !car) return;  // nothing said: nothing sleeps
    const Engine::Vector3 eye = view->transform().position();
    float halfHeight = view->orthographicSize;
    if (!view->orthographic) {
        const float distance = std::max(1.0f, std::fabs(eye.z));
        halfHeight = distance * std::tan(0.5f * view->fieldOfView * Engine::Mathf::Deg2Rad);
    }
    if (!std::isfinite(halfHeight) || halfHeight <= 0) return;
    const float halfWidth = halfHeight * std::max(0.1f, view->aspect());
    const Engine::Vector2 reach(halfWidth * 2 * kAwakeScreens, halfHeight * 2 * kAwakeScreens);
    const Engine::Vector2 centre(eye.x, eye.y), half(halfWidth, halfHeight);
    std::vector<Box> areas{{centre - half - reach, centre + half + reach}};
    Engine::Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Engine::Rigidbody2D* part : {car->Front(), car->Back()}) {
        if (!part) continue;
        const Engine::Vector2 p = part->position();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (lo.x <= hi.x && std::isfinite(lo.x + lo.y + hi.x + hi.y)) areas.push_back({lo - reach, hi + reach});
    Engine::SleepRegion::KeepAwake(areas, kSleepHysteresisScreens * 2 * halfHeight);
}

// ---------------------------------------------------------------- states

void GameManager::ChangeState(GameState nextState) {
    if (nextState == gameState) return;
    gameState = nextState;
    Engine::EventLog::Emit("state", {{"state", GameStateName(nextState)}});
    switch (nextState) {
        case GameState::Loading:
            loadingInput = Engine::EventSystem::current();
            if (loadingInput) loadingInput->setEnabled(false);
            updateAction = [this] { LoadingStep(); };
            break;
        case GameState::Title:
            PlayMusic();
            if (playOnLoad) {
                // A retry: no title screen in between, the stage plays again at once.
                playOnLoad = false;
                OnPlay();
            }
            break;
        case GameState::InGame:
            PlayMusic();
            gameContainer->OnPlay();
            if (drawArea) drawArea->SetActive(true);
            stuckWatch.Forget();
            if (car) {
                car->Initialize([this] {
                    if (gameState != GameState::InGame) return;
                    FailBecause(car && car->hitLava ? kFailLava : kFailSaw);
                });
                car->BeginMove();
                slowArea->Initialize(car.get());
                slowArea->ScaleSlowMotion(RoundSlowMotionFactor(round));
            }
            updateAction = [this] { InGameStep(); };
            break;
        case GameState::Goal: Goal(); break;
        case GameState::Fail: Fail(); break;
        case GameState::None: break;
    }
}

void GameManager::PlayMusic() {
    // The sound manager keeps one track playing across scene loads and applies the music switch and
    // volume of the settings; asking again for the playing track changes nothing.
    if (bgm.empty() || !MyLib::SoundManager::ExistsInstance()) return;
    if (auto* sound = MyLib::SoundManager::Instance()) sound->PlayBGM(bgm.address, bgmVolume);
}

void GameManager::LoadingStep() {
    // Polled each frame, because the SDK and the tables become ready independently and in either
    // order.
    if (!PublisherSdk::IsReady() || !isLoadInitialized) return;
    // Cleared before the fade starts. Otherwise the next frames would come through here again and
    // start further fades while the first is running.
    updateAction = MyLib::ActionExtensions::EmptyAction;
    auto finish = [this] {
        if (loadingInput) loadingInput->setEnabled(true);
        ChangeState(GameState::Title);
    };
    FadeManager* fade = FadeManager::ExistsInstance() ? FadeManager::Instance() : nullptr;
    // Input stays off and the state stays Loading until finish runs; with no fade on screen that
    // happens at once.
    if (fade && fade->IsFade()) fade->FadeIn(0.5f, finish);
    else finish();
}

void GameManager::OnPlay() {
    if (gameState != GameState::Title) return;
    ChangeState(GameState::InGame);
    if (auto* s = gameContainer->Sound()) s->PlaySe(GameSe::GameStart, true);
    PublisherSdk::LevelStarted(StageNumber());
    Engine::EventLog::Emit("stage", {{"number", StageNumber()}, {"template", templateName}, {"round", round}});
}

void GameManager::InGameStep() {
    stage->UpdateRespawnPoint(car.get());
    stroke.Step(*car, StrokeSettings());
    const Engine::Vector3 front = car->FrontPosition();
    if (MayStandStill()) stuckWatch.Forget();
    stuckNow = stuckWatch.Update(Engine::Vector2(front), Engine::Time::deltaTime());
    const bool stuck = stuckNow && failWhenStuck;
    if (!car->IsCaughtBySaw() && car->IsPulledApart()) {
        // Before the other checks: a torn-off wheel can carry the car anywhere, the goal included. The
        // car is held out of the physics until the respawn puts it together. (A saw drags the car it
        // caught apart on its way to the destroyer: that failure is the saw's.)
        car->HoldTornCar();
        if (auto* s = gameContainer->Sound()) s->PlaySe(GameSe::Broken);
        FailBecause(kFailBroken);
    } else if (front.y <= stage->FailHeight()) {
        // Lava and saws sound when they strike; a plain fall sounds here.
        if (auto* s = gameContainer->Sound()) s->PlaySe(GameSe::Fall);
        FailBecause(kFailFall);
    } else if (stuck) {
        FailBecause(kFailStuck);
    } else if (front.x >= stage->GoalPosition().x) {
        ChangeState(GameState::Goal);
    } else if (progressImage) {
        const float goalX = stage->GoalPosition().x;
        const float ratio = goalX != 0 ? front.x / goalX : 0;
        progressImage->fillAmount = ratio < 0 || goalX == 0 ? 0 : std::min(ratio, 1.0f);
    }
    const bool wasSlow = slowArea->IsSlow();
    slowArea->UpdateSlowArea(stroke.IsOpen());
    if (gameState == GameState::InGame) feedback.OnSlowMotion(wasSlow, slowArea->IsSlow(), stroke.IsOpen(), car->IsInSlowArea());
}

void GameManager::Goal() {
    PublisherSdk::LevelCompleted(StageNumber());
    updateAction = MyLib::ActionExtensions::EmptyAction;
    isSuccess = true;
    SaveClear();
    gameContainer->Ui()->OpenResult(true);
    if (drawArea) drawArea->SetActive(false);
    stage->Goal();
    car->Goal();
    if (progressImage) progressImage->fillAmount = 1;
    if (auto* s = gameContainer->Sound()) {
        s->StopAllSeLoop();
        s->PlaySe(GameSe::Goal, true);
    }
    // Confetti bursts up from just ahead of the car, where the camera looks.
    if (auto* e = gameContainer->Effect()) e->Play(GameEffect::Confetti, car->FrontPosition() + Engine::Vector3(2.5f, -0.5f, 0));
    if (auto* tm = TimeManager::Instance()) tm->Reset();
}

bool GameManager::MayStandStill() const {
    if (stroke.IsOpen() || !car) return true;
    if (car->state == CarState::Lengthen || car->state == CarState::Shorten) return true;
    return car->IsInSlowArea();
}

void GameManager::FailBecause(const char* reason) {
    // Set before the state change, because Fail runs inside ChangeState and reads it there.
    failReason = reason;
    ChangeState(GameState::Fail);
}

void GameManager::Fail() {
    Engine::EventLog::Emit("fail", {{"reason", failReason}});
    feedback.OnFail(failReason, car->FrontPosition());
    failReason = kFailFall;
    isSuccess = false;
    updateAction = MyLib::ActionExtensions::EmptyAction;
    // A stroke open at the failure is closed here: its sound, vibration and slow motion end with it,
    // and a new stroke after the respawn needs a fresh press.
    stroke.Drop();
    if (drawArea) drawArea->SetActive(false);
    car->StopMove();
    slowArea->DisableSlowArea();
    MyLib::BehaviourTimers::SafeStopRoutine(this, failTimer);
    failTimer = MyLib::BehaviourTimers::CallWaitForSeconds(this, showFailDelay, [this] {
        ChangeState(GameState::InGame);
        Respawn();
    });
    if (auto* s = gameContainer->Sound()) s->StopAllSeLoop();
    if (auto* tm = TimeManager::Instance()) tm->Reset();
    PublisherSdk::LevelFailed(StageNumber());
}

void GameManager::Respawn() {
    PlaceCarAtRespawn(car.get());
    car->Respawn();
    feedback.OnRespawn();
    const Engine::Vector3 p = stage->RespawnPosition();
    Engine::EventLog::Emit("respawn", {{"x", p.x}, {"y", p.y}});
    stroke.DestroyLine();
    stage->Respawn();
    if (auto* tm = TimeManager::Instance()) tm->Reset();
}

void GameManager::PlaceCarAtRespawn(Car* c) {
    if (!c || !stage) return;
    // The respawn point is where the car should stand, while setPosition moves its pivot; the
    // offset makes up the difference. The rotation is reset as well, so no tilt from the failure
    // remains.
    c->transform().setPosition(stage->RespawnPosition() + c->PivotOffset());
    c->transform().setRotation(Engine::Quaternion(1, 0, 0, 0));
}

// Called for the first car after loading and again for each change of skin. A null car is
// accepted: it is not placed, and isLoadInitialized then stays false. A new car is held still
// until InGame calls BeginMove.
void GameManager::OnUpdateSkin(Car* newCar) {
    car = newCar;
    PlaceCarAtRespawn(newCar);
    gameContainer->Skin()->SetMainCar(newCar);
    if (newCar) newCar->StopMove();
}

void GameManager::SaveClear() {
    // The clear is the player's the moment the goal is reached: its income and gauge points, a skin
    // the gauge wins and the next stage are saved now, before the result card opens, so a player who
    // closes the game on the card keeps them. The card only shows them, and NEXT only moves on.
    if (practice) return;
    const int cleared = StageNumber();
    if (gameContainer && gameContainer->Ui()) gameContainer->Ui()->CreditClear(cleared);
    // The last stage number repeats rather than wrapping to a negative one.
    int& stage = GameDataManager::GameData().stage;
    if (stage < std::numeric_limits<int>::max()) stage += 1;
    GameDataManager::SaveGameData();
}

void GameManager::OnNextStage() {
    // A clear was saved at the goal; nothing is left to credit here.
    if (auto* t = TransitionManager::Instance()) t->LoadScene(GameScenes::Main);
}

void GameManager::OnReset() {
    // A retry (the HUD's button, the pause dialog): the music and the clock go on in the reloaded
    // stage, which goes straight into play.
    if (paused) OnResume();
    playOnLoad = true;
    if (auto* t = TransitionManager::Instance()) t->LoadScene(GameScenes::Main);
}

void GameManager::OnHome() {
    if (paused) OnResume();
    playOnLoad = false;
    if (auto* t = TransitionManager::Instance()) t->LoadScene(GameScenes::Main);
}

// ---------------------------------------------------------------- pause

void GameManager::OnPause() {
    if (paused || (gameState != GameState::InGame && gameState != GameState::Fail)) return;
    // A stroke open now ends with what was drawn, as if the finger had lifted.
    if (stroke.IsOpen()) stroke.Finish(*car, StrokeSettings());
    paused = true;
    pausedTimeScale = Engine::Time::timeScale();
    if (auto* tm = TimeManager::Instance()) tm->Stop();
    if (auto* sound = MyLib::SoundManager::Instance()) {
        sound->PauseBGM();
        sound->PauseSE();  // what sounds now (a crash, a stretch) holds until play goes on
    }
    Engine::EventLog::Emit("pause", {{"paused", true}});
    if (gameContainer && gameContainer->Ui()) gameContainer->Ui()->OpenPauseDialog([this] { OnResume(); });
}

void GameManager::OnResume() {
    if (!paused) return;
    paused = false;
    // Three cases: a stored 0 stops the clock again, the default scale goes through Reset, and any
    // other value, such as 0.5, is set as it was.
    if (auto* tm = TimeManager::Instance()) {
        if (pausedTimeScale <= 0) tm->Stop();  // the tutorial's frozen time stays frozen
        else if (pausedTimeScale == tm->DefaultTimeScale()) tm->Reset();
        else tm->ChangeTimeScale(pausedTimeScale);
    }
    if (auto* sound = MyLib::SoundManager::Instance()) {
        sound->UnPauseBGM();
        sound->UnPauseSE();
    }
    Engine::EventLog::Emit("pause", {{"paused", false}});
}

void GameManager::OnApplicationPause(bool pausedApp) {
    if (pausedApp) OnPause();
}

// ---------------------------------------------------------------- drawing

StrokeInput::Settings GameManager::StrokeSettings() const {
    return {slowTimeScale, RoundSlowMotionFactor(round), drawDestroyDistance, maxDrawLength, strokeLineTemplate.address};
}

}  // namespace Project::Game

using Project::Game::GameManager;
REGISTER_COMPONENT(GameManager, "GameManager") {
    t.Field("slowTimeScale", &GameManager::slowTimeScale);
    t.Field("drawDestroyDistance", &GameManager::drawDestroyDistance);
    t.Field("showFailDelay", &GameManager::showFailDelay);
    t.Field("maxDrawLength", &GameManager::maxDrawLength);
    t.Field("strokeLineTemplate", &GameManager::strokeLineTemplate);
    t.Field("bgm", &GameManager::bgm);
    t.Field("bgmVolume", &GameManager::bgmVolume);
    t.Field("stageTemplates", &GameManager::stageTemplates);
    t.Field("stageText", &GameManager::stageText);
    t.Field("roundText", &GameManager::roundText);
    t.Field("drawArea", &GameManager::drawArea);
    t.Field("progressImage", &GameManager::progressImage);
    t.Field("gameContainer", &GameManager::gameContainer);
    t.Field("cameraPivot", &GameManager::cameraPivot);
    t.Field("drawCamera", &GameManager::drawCamera);
    t.Field("stageParent", &GameManager::stageParent);
    t.Method("OnPlay", &GameManager::OnPlay);
    t.Method("OnReset", &GameManager::OnReset);
    t.Method("OnHome", &GameManager::OnHome);
    t.Method("OnNextStage", &GameManager::OnNextStage);
    t.Method("OnPause", &GameManager::OnPause);
    t.Method("OnResume", &GameManager::OnResume);
}
