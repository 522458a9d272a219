// GameManager: runs one stage of the game scene, from the moment the scene loads until it is left.
// It builds the stage, waits for the publisher SDK and the scene's data, shows the title, starts play
// on the start control, runs the drawing input and the goal and fall tests every frame while playing,
// ends the stage at the goal and puts the car back at the last respawn point after a failure. Leaving
// the stage (next stage or retry) always reloads the whole game scene.
#pragma once
#include "car/DrawSE.h"
#include "common/ActionExtensions.h"
#include "common/TimerHandle.h"
#include "engine/core/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class EventSystem;
}  // namespace Engine

#include "car/CameraPivot.h"
#include "car/Car.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "flow/GameContainer.h"
#include "flow/PlayerMessage.h"
#include "flow/StrokeInput.h"
#include "flow/StuckWatch.h"
#include "stage/SlowAreaManager.h"
#include "stage/StageManager.h"

namespace Project::Game {

enum class GameState : int { None = 0, Loading = 1, Title = 2, InGame = 3, Goal = 4, Fail = 5 };
const char* GameStateName(GameState s);

class GameManager : public Engine::Component {
public:
    void ChangeState(GameState nextState);
    void OnPlay();
    // Retry: reloads the stage and goes straight into play.
    void OnReset();
    // Home: reloads the stage to its title screen.
    void OnHome();
    void OnNextStage();
    void OnUpdateSkin(Car* newCar);
    // Pauses play (in play or during a failure's delay): game time stops, the music pauses, the pause
    // dialog opens. The player resumes from the dialog; nothing else does.
    void OnPause();
    void OnResume();
    bool IsPaused() const { return paused; }

    GameState State() const { return gameState; }
    Car* CurrentCar() const { return car.get(); }
    StageManager* Stage() const { return stage.get(); }
    // The stroke being drawn (StrokeInput): whether one is open, and its points (or the last one's).
    const StrokeInput& Stroke() const { return stroke; }
    const SlowAreaManager* SlowAreas() const { return slowArea.get(); }
    // The words said to the player during play (fail reasons, "Too short", "Time's up").
    const PlayFeedback& Feedback() const { return feedback; }
    // The stuck watch calls the car stuck now (it fails for it unless `failWhenStuck` is off).
    bool StuckNow() const { return stuckNow; }
    // Off (the stroke-family tool's check of the stuck watch): a stuck car is not failed, only noted.
    static inline bool failWhenStuck = true;
    // Set by a retry: the reloaded stage starts play as soon as its title is reached.
    static inline bool playOnLoad = false;
    Engine::Camera* DrawCamera() const { return drawCamera.get(); }
    Engine::GameObject* DrawArea() const { return drawArea.get(); }
    // Index of the stage template played at a 1-based stage number: (stage − 1) mod count; stage
    // numbers below 1 play the first template.
    static int StageTemplateIndex(int stage, int count);
    // The round a 1-based stage number falls in when the catalogue holds `count` templates: 1 for the
    // first pass through them, 2 once they start again, and so on (1 for numbers below 1).
    static int StageRound(int stage, int count);
    // How much faster slow motion (drawing, slow areas) runs in a round: 1 in the first, 1.3 in the
    // second, 1.6 from the third on, so a later round leaves a little less time to draw.
    static float RoundSlowMotionFactor(int round);
    // The round of the stage in play (1 for a stage file from outside the catalogue), and the name of
    // its template (the template's root object).
    int Round() const { return round; }
    const std::string& TemplateName() const { return templateName; }
    // A stage file from outside the catalogue (--stage FILE) played instead of the scene's list.
    static inline std::string stageFileOverride;
    // The text of that stage when it is not read from the file (a share code: the file is its name).
    static inline std::string stageTextOverride;
    // A stage tried out from the editor: its clear moves the player's own progress on by nothing.
    static inline bool practice = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The window lost focus or was minimised: play pauses (and stays paused when it comes back).
    void OnApplicationPause(bool pausedApp) override;

    // Why the car failed, in the event log's "fail" event.
    static constexpr const char* kFailStuck = "stuck";
    static constexpr const char* kFailFall = "fall";
    static constexpr const char* kFailLava = "lava";
    static constexpr const char* kFailSaw = "saw";
    static constexpr const char* kFailBroken = "broken";  // the physics tore the car apart

    // Configured.
    float slowTimeScale = 0.1f;
    float drawDestroyDistance = 1;  // world units
    float showFailDelay = 1;        // seconds of scaled time
    float maxDrawLength = 20;       // world units
    Engine::AssetReference strokeLineTemplate;
    Engine::AssetReference bgm;   // the music of the title and of play (empty: none)
    float bgmVolume = 0.7f;       // the track's own volume, times the player's music volume
    std::vector<Engine::AssetReference> stageTemplates;
    Engine::Ref<Engine::Text> stageText;
    Engine::Ref<Engine::Text> roundText;  // "ROUND N" from the second round on; hidden in the first
    Engine::Ref<Engine::GameObject> drawArea;
    Engine::Ref<Engine::Image> progressImage;
    Engine::Ref<Container::GameContainer> gameContainer;
    Engine::Ref<CameraPivot> cameraPivot;
    Engine::Ref<Engine::Camera> drawCamera;
    Engine::Ref<Engine::GameObject> stageParent;  // where the stage is created (the scene root when empty)

private:
    // Says which pieces of the stage must stay awake next frame: what lies near the view and the car.
    void KeepNearPartsAwake();
    // How far beyond the view's edges (in screens) the stage stays awake, and how much farther a piece
    // must be before it falls asleep (so that one at the edge does not wake and sleep in turn).
    static constexpr float kAwakeScreens = 1.0f;
    static constexpr float kSleepHysteresisScreens = 0.25f;
    int round = 1;
    std::string templateName;
    void Goal();
    // Credits the clear and saves it with the next stage number (at the goal, before the card opens).
    void SaveClear();
    void Fail();
    void FailBecause(const char* reason);
    void Respawn();
    void LoadingStep();
    void PlayMusic();
    void InGameStep();
    // The stroke's settings from the configured fields and the round.
    StrokeInput::Settings StrokeSettings() const;
    // Whether the car may rightly stand still now: a stroke is drawn, it stretches, or it waits in a
    // slow area for the next stroke.
    bool MayStandStill() const;
    void PlaceCarAtRespawn(Car* c);
    int StageNumber() const;
    // The stage could not be built (`built`: it was, but holds no StageManager): ends the run.
    void FailStage(const std::string& file, bool built);

    bool isLoadInitialized = false;
    GameState gameState = GameState::None;
    MyLib::Action updateAction = MyLib::ActionExtensions::EmptyAction;
    StrokeInput stroke;
    Engine::Ref<StageManager> stage;
    Engine::Ref<Car> car;
    bool isSuccess = false;
    std::unique_ptr<SlowAreaManager> slowArea;
    std::unique_ptr<DrawSE> drawSe;
    Engine::EventSystem* loadingInput = nullptr;
    MyLib::TimerHandle failTimer;
    // A car that has stood still for good is failed like a fallen one, so the player never waits.
    StuckWatch stuckWatch;
    bool stuckNow = false;
    PlayFeedback feedback;
    const char* failReason = kFailFall;
    bool paused = false;
    float pausedTimeScale = 1;  // the time scale to return to on resume
};

}  // namespace Project::Game
