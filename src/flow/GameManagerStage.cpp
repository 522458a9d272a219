// GameManager's creation: the publisher SDK, the Loading state, the stage label and the stage itself
// (a stage file or share code from outside the catalogue, or the catalogue's template for the stage
// number and its round). A stage that cannot be built ends the run with the loader's own line.
#include "flow/GameManager.h"

#include "device/PublisherSdk.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/assets/FileRead.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/TemplateLoader.h"
#include "persistence/GameDataManager.h"

namespace Project::Game {

int GameManager::StageTemplateIndex(int stage, int count) {
    if (count <= 0 || stage < 1) return 0;
    return (stage - 1) % count;
}

int GameManager::StageRound(int stage, int count) {
    if (count <= 0 || stage < 1) return 1;
    return (stage - 1) / count + 1;
}

float GameManager::RoundSlowMotionFactor(int round) {
    return round <= 1 ? 1.0f : round == 2 ? 1.3f : 1.6f;
}

int GameManager::StageNumber() const { return GameDataManager::GameData().stage; }

// ---------------------------------------------------------------- creation

void GameManager::Awake() {
    slowArea = std::make_unique<SlowAreaManager>();
    // Step 1–4 of creation: SDK, Loading, the stage label, the stage itself.
    if (!PublisherSdk::IsReady()) PublisherSdk::Initialize();
    ChangeState(GameState::Loading);
    const int stageNumber = StageNumber();
    if (stageText) stageText->text = std::to_string(stageNumber);
    if (!stageFileOverride.empty()) {
        std::string text = stageTextOverride;
        if (text.empty()) {
            // A regular file within the content size limit (a FIFO or a device would block or stream).
            Engine::FileRead::Result read = Engine::FileRead::Read(stageFileOverride, Engine::ContentLimits::kMaxFileBytes);
            if (!read.text) {
                Engine::Log::Error("cannot read the stage file " + stageFileOverride + " (" + read.error + ")");
                Engine::Application::Fail("cannot read the stage file " + stageFileOverride + " (" + read.error + ")");
                return;
            }
            text = std::move(*read.text);
        }
        Engine::Transform* parent = stageParent ? &stageParent->transform() : nullptr;
        Engine::GameObject* go = Engine::TemplateLoader::InstantiateText(std::move(text), stageFileOverride, parent);
        if (go) stage = go->GetComponent<StageManager>();
        if (!stage) FailStage(stageFileOverride, go != nullptr);
        if (go) templateName = go->name;
        return;
    }
    if (stageTemplates.empty()) {
        Engine::Log::Error("GameManager: the game scene has no stage templates");
        Engine::Application::Fail("the game scene has no stage templates");
        return;
    }
    const int index = StageTemplateIndex(stageNumber, static_cast<int>(stageTemplates.size()));
    round = StageRound(stageNumber, static_cast<int>(stageTemplates.size()));
    if (roundText) {
        roundText->text = "ROUND " + std::to_string(round);
        roundText->gameObject()->SetActive(round > 1);
    }
    Engine::Transform* parent = stageParent ? &stageParent->transform() : nullptr;
    const std::string& address = stageTemplates[static_cast<size_t>(index)].address;
    Engine::GameObject* go = Engine::TemplateLoader::Instantiate(address, parent);
    if (go) stage = go->GetComponent<StageManager>();
    if (go) templateName = go->name;
    if (!stage) FailStage(address, go != nullptr);
}

void GameManager::FailStage(const std::string& file, bool built) {
    // Without its stage the game cannot be played: the run ends, and the line that says why is the
    // loader's own (it names the file, the object and the field).
    const std::string line = built ? file + ": the stage has no StageManager" : Engine::Log::LastError();
    if (built) Engine::Log::Error(line);
    Engine::Application::Fail(line.empty() ? "cannot play the stage " + file : line);
}

}  // namespace Project::Game
