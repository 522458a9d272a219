#include "editor/TestPlay.h"

#include "car/Car.h"
#include "engine/app/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/Camera.h"
#include "flow/GameManager.h"
#include "persistence/GameDataManager.h"
#include "progression/GameResultSuccess.h"
#include "progression/UiManager.h"
#include "stage/SlowArea.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Project::Editor {

using Engine::Vector2;

EditorSession& EditorSession::Get() {
    static EditorSession s;
    return s;
}

REGISTER_COMPONENT(TestPlay, "TestPlay") {}

namespace {

// The EDIT button over the game, at the top right: the object is a canvas of its own (a root, as
// canvases are), drawn above the HUD.
void AddEditButton(Engine::GameObject* canvasGo, const char* caption) {
    const int ui = Engine::Layers::NameToLayer("UI");
    canvasGo->layer = ui;
    canvasGo->AddComponent<Engine::RectTransform>();
    canvasGo->AddComponent<Engine::Canvas>()->sortingOrder = 50;
    auto* scaler = canvasGo->AddComponent<Engine::CanvasScaler>();
    scaler->referenceResolution = {750, 1334};
    scaler->matchWidthOrHeight = 1;
    auto* button = Engine::GameObject::Create("EditButton", &canvasGo->transform());
    button->layer = ui;
    auto* rt = button->AddComponent<Engine::RectTransform>();
    // Where the title's make button is (hidden in a test play), under the pause button in play.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->anchoredPosition = {-24, -364};
    rt->sizeDelta = {112, 112};
    auto* image = button->AddComponent<Engine::Image>();
    image->color = Engine::Color::Hex(0xe76f51, 0.95f);
    button->AddComponent<Engine::Button>()->onClick.AddListener([] { TestPlay::ReturnToEditor(); });
    auto* label = Engine::GameObject::Create("Caption", &button->transform());
    label->layer = ui;
    auto* lrt = label->AddComponent<Engine::RectTransform>();
    lrt->anchorMin = {0, 0}, lrt->anchorMax = {1, 1}, lrt->sizeDelta = {0, 0};
    auto* text = label->AddComponent<Engine::Text>();
    text->text = caption;
    text->fontSize = 28;
    text->bold = true;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
}

Engine::GameObject* gPlayObject = nullptr;
void (*savedOpenEditor)() = nullptr;
int32_t coinsBefore = 0;

}  // namespace

void TestPlay::Begin(const char* caption) {
    EditorSession& s = EditorSession::Get();
    s.active = true;
    s.cleared = false;
    s.strokes.clear();
    s.previousStageFile = Game::GameManager::stageFileOverride;
    Game::GameManager::stageFileOverride = s.file.string();
    Game::GameManager::stageTextOverride.clear();
    Game::GameManager::practice = true;
    // Coins picked up in a try are not the player's to keep (a stage made full of coins would pay).
    coinsBefore = Game::GameDataManager::GameData().coin;
    // The title's make button is not offered in the middle of a try.
    savedOpenEditor = Game::UiManager::openEditor;
    Game::UiManager::openEditor = nullptr;
    auto* go = Engine::GameObject::Create("TestPlay");
    go->AddComponent<TestPlay>();
    AddEditButton(go, caption);
    Engine::World::Get().DontDestroyOnLoad(go);
    gPlayObject = go;
    // The result card's title names the stage, in capitals, cut to what the card holds.
    std::string label = s.file.stem().string();
    if (label.size() > 12) label = label.substr(0, 11) + ".";
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Game::GameResultSuccess::madeStage = label;
    Engine::EventLog::Emit("test_play", {{"path", s.file.string()}});
    Engine::World::Get().LoadScene("Main");
}

void TestPlay::ReturnToEditor() {
    EditorSession& s = EditorSession::Get();
    Game::GameManager::stageFileOverride = s.previousStageFile;
    Game::GameManager::practice = false;
    Game::GameResultSuccess::madeStage.clear();
    // Coins picked up on the way go; coins spent meanwhile (a skin bought on the play's title) stay spent.
    int32_t& coin = Game::GameDataManager::GameData().coin;
    coin = std::min(coin, coinsBefore);
    if (savedOpenEditor) Game::UiManager::openEditor = savedOpenEditor;
    if (gPlayObject) Engine::World::Destroy(gPlayObject);
    gPlayObject = nullptr;
    Engine::EventLog::Emit("test_play_end", {{"cleared", s.cleared}, {"strokes", s.strokes.size()}});
    Engine::World::Get().LoadScene(s.returnScene);
}

int TestPlay::SlowAreaPieceAt(const StageDocument& doc, Vector2 position) {
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        const Piece& p = doc.pieces[i];
        if (p.kind == PieceKind::SlowArea && std::fabs(p.x - position.x) < 1e-3 && std::fabs(p.y - position.y) < 1e-3)
            return static_cast<int>(i);
    }
    return -1;
}

void TestPlay::WatchStroke(Game::GameManager& gm) {
    if (gm.Stroke().IsOpen()) {
        if (!tapping) {
            // Which slow area the stroke belongs to is where the car is when drawing begins.
            const Game::Car* car = gm.CurrentCar();
            const Game::SlowArea* area = car ? car->SlowArea() : nullptr;
            strokeArea = area ? SlowAreaPieceAt(EditorSession::Get().doc, Vector2(area->transform().position())) : -1;
        }
        tapping = true;
        return;
    }
    if (!tapping) return;
    tapping = false;
    // An accepted stroke stays in the drawing data (moved to start at the origin) while the car runs it.
    const auto* stroke = gm.Stroke().Points();
    if (strokeArea < 0 || !stroke || stroke->GetLength(0) < gm.drawDestroyDistance) return;
    const auto& points = stroke->GetPositions(0);
    const int count = stroke->GetPositionCount(0);
    if (count < 2) return;
    std::vector<Vector2> shape;
    shape.reserve(static_cast<size_t>(count));
    const Vector2 origin(points[0]);
    for (int i = 0; i < count; ++i) shape.push_back(Vector2(points[static_cast<size_t>(i)]) - origin);
    EditorSession::Get().strokes[strokeArea] = std::move(shape);
}

void TestPlay::LabelHud(Game::GameManager& gm) {
    // The HUD's stage panel names the played stage (its file's name, as My stages lists it), not the
    // campaign's stage number; the caption says what kind of play it is.
    Engine::Text* number = gm.stageText.get();
    if (!number) return;
    const EditorSession& s = EditorSession::Get();
    const std::string label = s.file.stem().string();
    if (number->text != label) {
        number->text = label;
        // The panel is 200 canvas units wide; a bold glyph is about 0.62 of the font size.
        const int fit = static_cast<int>(190.0 / (0.62 * std::max<size_t>(1, label.size())));
        number->fontSize = std::clamp(fit, 24, 64);
    }
    if (Engine::Transform* panel = number->transform().parent()) {
        if (Engine::Transform* caption = panel->Find("StageCaption")) {
            if (auto* text = caption->gameObject()->GetComponent<Engine::Text>())
                text->text = s.returnScene == "Editor" ? "TEST PLAY" : "MY STAGE";
        }
    }
}

void TestPlay::TellDrawArea(Game::GameManager& gm) {
    // When a slow area opens for a stroke: where on the screen a stroke is drawn, and at what scale (a
    // player sees the drawing area; a test drawing a stage's solution by touch needs the numbers).
    const Game::Car* car = gm.CurrentCar();
    const Game::SlowArea* area = car ? car->SlowArea() : nullptr;
    if (area && area != toldArea) {
        Engine::Camera* cam = gm.DrawCamera();
        Engine::GameObject* panel = gm.DrawArea();
        if (cam && panel) {
            const Engine::Vector3 centre = panel->transform().position();
            const Engine::Vector3 a = cam->WorldToScreenPoint(centre);
            const Engine::Vector3 b = cam->WorldToScreenPoint(centre + Engine::Vector3(1, 0, 0));
            Engine::EventLog::Emit("draw_area", {{"x", a.x}, {"y", a.y}, {"unit", b.x - a.x},
                                                 {"piece", SlowAreaPieceAt(EditorSession::Get().doc, Vector2(area->transform().position()))}});
        }
    }
    toldArea = area;
}

void TestPlay::Update() {
    auto* gm = Engine::World::Get().FindFirstActive<Game::GameManager>();
    if (!gm) return;
    LabelHud(*gm);
    TellDrawArea(*gm);
    if (goal) {
        // After the goal the result's button reloads the game scene: that is the way back.
        if (gm->State() != Game::GameState::Goal) ReturnToEditor();
        return;
    }
    WatchStroke(*gm);
    if (gm->State() == Game::GameState::Goal) {
        goal = true;
        EditorSession::Get().cleared = true;
    }
}

}  // namespace Project::Editor
