// StageEditor: the editor scene (scenes/Editor.json). The stage is shown side on through an
// orthographic camera, built from the document by the game's own loader (so it looks as it plays, in
// its theme's art), with a grid, the selected piece's outline and its stretch handles drawn over it.
//
// The palette also holds the gimmicks' templates (bounce pad, moving platform, crumbling bridge, wind).
// One finger (or the mouse): a palette button chooses a piece and the next tap places it (snapped to
// the grid, standing on the ground under the tap where it stands on ground); a tap on a piece selects it;
// dragging a selected piece moves it, dragging its right or top handle stretches it; dragging empty
// space pans. Two fingers pinch to zoom and pan together; the wheel zooms at the pointer; the − and +
// buttons zoom too. Undo and redo keep every change; Delete, Flip (a belt's direction, a saw standing or
// hanging, a slope's power area) and Theme act on the stage. Keys: Ctrl+Z, Ctrl+Y, Delete, Ctrl+S,
// + and −.
//
// The file is saved in the stage file format: to the file of --edit FILE, or, from the title's Make
// button, to the player's own stages in the save folder.
#pragma once
#include "editor/StageDocument.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Text;
class Image;
}  // namespace Engine

namespace Project::Editor {

class StageEditor : public Engine::Renderer {
public:
    // The file the editor opens and saves (--edit FILE, or the Make button's new stage).
    static inline std::filesystem::path filePath;
    // Where BACK goes: the title, or My stages when the editor was opened from there.
    static inline std::string backScene = "Main";
    // The folder of the player's own stages (in the save folder).
    static std::filesystem::path MyStagesFolder();
    // A file name in MyStagesFolder() that no stage has yet ("Stage 1.json", "Stage 2.json", ...).
    static std::filesystem::path NewStagePath();

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::GameObject> ui;         // the canvas the buttons go in
    Engine::Ref<Engine::GameObject> stageParent;
    float gridStep = 0.5f;  // world units

    enum class Tool { Select, Place, Gap };
    enum class Drag { None, Move, StretchWidth, StretchHeight, Pan, Pinch };

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Draw(Engine::DrawList& list) override;

    // What the buttons do (the recordings and tests press the buttons; these are their actions).
    void ChooseTool(Tool tool, PieceKind kind = PieceKind::Ground);
    void Undo();
    void Redo();
    void DeleteSelected();
    void FlipSelected();
    void NextTheme();
    void Zoom(float factor, Engine::Vector2 aboutWorld);
    bool Save();
    void Back();
    // Saves the stage and plays it (TestPlay); the editor comes back as it was left.
    void Play();
    // The stage's share code, once it has been cleared as it stands (copied to the clipboard where
    // there is one); empty, with the reason in the status line, before.
    std::string Share();
    // Whether the stage as it stands is the one its maker cleared in test play.
    bool IsCleared() const;

    const StageDocument& Document() const { return doc; }
    int Selected() const { return selected; }
    const std::string& Status() const { return status; }
    const std::string& LastCode() const { return lastCode; }

private:
    void BuildUi();
    void Rebuild();
    void Change(const StageDocument& before);  // `before` goes on the undo stack
    void SetStatus(const std::string& text);
    void PointerDown(Engine::Vector2 world);
    void PointerMove(Engine::Vector2 world, Engine::Vector2 screen);
    void PointerUp();
    void PlaceAt(Engine::Vector2 world);
    void CutGap(Engine::Vector2 world);
    Engine::Vector2 ScreenToWorld(Engine::Vector2 screen) const;
    float Snap(float v) const;
    float HandleRadius() const;
    bool HandleHit(Engine::Vector2 world, Drag& which) const;
    void UpdateButtons();
    void PlaceBackdrop();
    void TellView();

    StageDocument doc;
    std::vector<StageDocument> undo, redo;
    int selected = -1;
    Tool tool = Tool::Select;
    PieceKind placeKind = PieceKind::Ground;
    bool placePower = false;
    int paletteChoice = -1;
    Drag drag = Drag::None;
    Engine::Vector2 dragStartWorld{0, 0}, dragStartScreen{0, 0};
    Piece dragOriginal;
    StageDocument dragBefore;
    bool dragChanged = false;
    float pinchDistance = 0;
    Engine::Vector2 pinchMid{0, 0};
    Engine::GameObject* built = nullptr;
    // The built stage's backdrop layers and where the stage puts them (PlaceBackdrop moves them).
    std::vector<std::pair<Engine::Transform*, Engine::Vector3>> backdrop;
    Engine::Vector3 toldView{0, 0, -1};  // the view last told (editor_view): x, y, size
    bool dirty = true;
    std::string status;
    Engine::Text* statusText = nullptr;
    std::vector<std::pair<Engine::Image*, int>> paletteImages;  // image, palette index
    Engine::Text* themeCaption = nullptr;
    std::string lastCode;
    uint32_t clearedCrc = 0;  // of the cleared stage's text; 0: never cleared
    bool restored = false;    // back from a test play: the view is the one left
};

}  // namespace Project::Editor
