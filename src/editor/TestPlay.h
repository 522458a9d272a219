// TestPlay: a stage played straight from the editor, and back. The editor saves the stage, keeps its
// own state (the pieces, undo and redo, the view, the chosen piece) and loads the game scene with the
// stage as --stage would play it; this object, kept across scene loads, shows an EDIT button over the
// game and watches the play. Every stroke the player draws in a slow area is kept for that area (the
// last one wins: after a failure the player draws again); when the car reaches the goal the stage is
// cleared, and those strokes become the slow areas' solutions in the stage. Back in the editor (EDIT,
// or the result's button after the goal) everything is where the player left it. Neither the clear nor
// the coins picked up on the way are the player's to keep, and the result card pays nothing (no income,
// no skin gauge points): a made stage is no coin or skin farm.
#pragma once
#include "editor/StageDocument.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Project::Game {
class GameManager;
}

namespace Project::Editor {

// What the editor leaves behind while its stage is played, and what the play brings back.
struct EditorSession {
    bool active = false;
    std::filesystem::path file;
    StageDocument doc;
    std::vector<StageDocument> undo, redo;
    Engine::Vector3 cameraPosition{0, 0, -10};
    float cameraSize = 9;
    int selected = -1;
    // Set by the play: the goal was reached, with these strokes (slow-area piece index → stroke).
    bool cleared = false;
    std::map<int, std::vector<Engine::Vector2>> strokes;
    std::string previousStageFile;  // what GameManager::stageFileOverride was before the play
    // Where the play goes back to: the editor (it restores itself from this session) or My stages.
    std::string returnScene = "Editor";

    static EditorSession& Get();
};

class TestPlay : public Engine::Component {
public:
    // Starts playing the session's file (the editor has saved it); EDIT (or `caption`) goes back.
    static void Begin(const char* caption = "EDIT");
    // Leaves the play for the scene it came from.
    static void ReturnToEditor();

    void Update() override;

    // The index in `doc` of the slow-area piece at a slow area's position, or -1.
    static int SlowAreaPieceAt(const StageDocument& doc, Engine::Vector2 position);

private:
    void WatchStroke(Game::GameManager& gm);
    void LabelHud(Game::GameManager& gm);
    void TellDrawArea(Game::GameManager& gm);

    bool tapping = false;
    int strokeArea = -1;
    bool goal = false;
    const void* toldArea = nullptr;  // the slow area whose drawing area was last told (draw_area)
};

}  // namespace Project::Editor
