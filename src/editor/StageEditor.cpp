/*
 * Shows one stage being edited and turns button presses into changes of its document, `doc`. An
 * edit copies doc, alters it and hands the copy to Change, which records the undo step and sets
 * `dirty`; Rebuild makes the shown objects anew from doc's text. Play saves, stores the editing
 * state in EditorSession and starts the test play; Awake takes that state back on return, and
 * after a clear it also takes the strokes. A clear is remembered as a checksum of the text, so
 * Share refuses once the text differs. Draw lays the grid, markers, outline and handles over the
 * stage.
 */
#include "editor/StageEditor.h"

#include "device/SafeArea.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/Storage.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "editor/ClearedMark.h"
#include "editor/EditorUi.h"
#include "editor/StageLink.h"
#include "editor/TestPlay.h"
#include "progression/UiManager.h"
#include "stage/StageCode.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Project::Editor {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

REGISTER_COMPONENT(StageEditor, "StageEditor") {
    t.Inherit<Engine::Renderer>();
    // The references to camera, ui and stageParent may be empty: BuildUi, Rebuild and the view
    // methods test them before use.
    t.Field("camera", &StageEditor::camera);
    t.Field("ui", &StageEditor::ui);
    t.Field("stageParent", &StageEditor::stageParent);
    t.Field("gridStep", &StageEditor::gridStep);
}

namespace {

// The palette, in its order on the screen: what each button places.
struct PaletteEntry {
    // A line break in the label splits the caption over two lines, to fit a narrow palette cell.
    const char* label;
    StageEditor::Tool tool;
    // For the Gap tool the kind is a filler: ChooseTool stores it but does not name it in the
    // status.
    PieceKind kind;
    // Tells POWER RAMP from SLOPE, which share their tool and kind. This is why the chosen button
    // is remembered by its index and not by its kind.
    bool power = false;
};

// An entry's index sets its button's place, its object name ("Palette4" is GAP) and the value of
// paletteChoice, so inserting an entry in the middle renames and shifts the buttons after it.
const PaletteEntry kPalette[] = {
    {"GROUND", StageEditor::Tool::Place, PieceKind::Ground},
    {"SLOPE", StageEditor::Tool::Place, PieceKind::Slope},
    {"POWER\nRAMP", StageEditor::Tool::Place, PieceKind::Slope, true},
    {"WALL", StageEditor::Tool::Place, PieceKind::Wall},
    {"GAP", StageEditor::Tool::Gap, PieceKind::Ground},
    {"PIT", StageEditor::Tool::Place, PieceKind::Pit},
    {"LAVA", StageEditor::Tool::Place, PieceKind::Lava},
    {"SAW\nPIT", StageEditor::Tool::Place, PieceKind::Saw},
    {"HANGING\nSAW", StageEditor::Tool::Place, PieceKind::HangingSaw},
    {"POST\nSAW", StageEditor::Tool::Place, PieceKind::StandingSaw},
    {"BELT", StageEditor::Tool::Place, PieceKind::Belt},
    {"COIN", StageEditor::Tool::Place, PieceKind::Coin},
    {"SLOW\nAREA", StageEditor::Tool::Place, PieceKind::SlowArea},
    {"RESPAWN", StageEditor::Tool::Place, PieceKind::Respawn},
    {"START", StageEditor::Tool::Place, PieceKind::Start},
    {"GOAL", StageEditor::Tool::Place, PieceKind::Goal},
    {"BOUNCE\nPAD", StageEditor::Tool::Place, PieceKind::BouncePad},
    {"MOVING\nPLATFORM", StageEditor::Tool::Place, PieceKind::MovingPlatform},
    {"CRUMBLE\nBRIDGE", StageEditor::Tool::Place, PieceKind::CrumbleBridge},
    {"WIND", StageEditor::Tool::Place, PieceKind::Wind},
};
constexpr int kPaletteColumns = 8;

void QuadTo(std::vector<Engine::DrawVertex>& v, std::vector<int>& idx, Vector2 lo, Vector2 hi, Color c, float z) {
    // The base is read before the corners go in, so many quads can share one pair of buffers: a
    // second quad starts at 4 and its indices run 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(v.size());
    v.push_back({{lo.x, lo.y, z}, c});
    v.push_back({{hi.x, lo.y, z}, c});
    v.push_back({{hi.x, hi.y, z}, c});
    v.push_back({{lo.x, hi.y, z}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

// The title's make button opens the player's own stages.
const bool kMakeButtonHooked = [] {
    Game::UiManager::openEditor = [] {
        Engine::World::Get().LoadScene("MyStages");
    };
    return true;
}();

}  // namespace

// ---------------------------------------------------------------- files

std::filesystem::path StageEditor::MyStagesFolder() { return Engine::Application::persistentDataPath() / "stages"; }

// Takes the lowest free number, so with Stage 1 and Stage 3 present it gives Stage 2. The name is
// not reserved: until Save writes the file, another call returns the same path. A failed lookup
// counts as free, which also covers a folder that does not exist yet.
std::filesystem::path StageEditor::NewStagePath() {
    std::error_code ec;
    for (int n = 1;; ++n) {
        auto path = MyStagesFolder() / ("Stage " + std::to_string(n) + ".json");
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

// ---------------------------------------------------------------- life

void StageEditor::Awake() {
    // Draw passes this order on with the overlay.
    sortingOrder = 1000;
    // The callback holds `this`, so it must not outlive the editor. The owner pointer lets
    // OnDestroy see whether the callback is still its own before clearing it.
    StageLink::onOutcome = [this](const std::string& text) { SetStatus(text); };
    StageLink::onOutcomeOwner = this;
    // A global switch, on for as long as the editor lives; OnDestroy turns it off.
    Engine::Input::reportOtherFingers = true;
    // Starts from a new stage so that doc is usable when there is no file to read. A path that
    // does not exist yet keeps this stage and only names it: "Stage 2.json" becomes "Stage 2".
    doc = StageDocument::New();
    if (!filePath.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(filePath, ec)) {
            std::ifstream in(filePath, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            auto read = StageDocument::FromText(text.str(), error);
            if (!read) {
                // The editor opens what the game can play; anything else is said, and nothing is overwritten.
                Engine::Log::Error(filePath.string() + ": " + error);
                Engine::Application::Fail(filePath.string() + ": " + error);
                return;
            }
            doc = std::move(*read);
        } else {
            doc.name = filePath.stem().string();
        }
    }
    // The checksum of the text that was last cleared, with 0 standing for none. It may belong to
    // an older text than doc's; IsCleared compares the two.
    clearedCrc = ReadClearedMark(filePath);
    // Has to come before the first SetStatus, because the label is created empty and would not
    // show a text set earlier.
    BuildUi();
    SetStatus(std::filesystem::exists(filePath) ? "Opened " + filePath.filename().string() : "A new stage: choose a piece below");
    EditorSession& session = EditorSession::Get();
    // The session is taken only by the editor scene it was meant for and only for the same file.
    // Clearing `active` uses it up, so opening the file again later starts from the disk.
    if (session.active && session.returnScene == "Editor" && session.file == filePath) {
        // Back from a test play: everything as it was left, and a clear's strokes become the solution.
        session.active = false;
        doc = session.doc;
        undo = session.undo;
        redo = session.redo;
        selected = session.selected;
        // Tells Start, which runs later, to put the camera back as well.
        restored = true;
        if (session.cleared) {
            // Strokes are keyed by piece index, so they fit only the document restored above. An
            // index out of range or one that is no slow area is skipped.
            for (const auto& [index, stroke] : session.strokes)
                if (index >= 0 && index < static_cast<int>(doc.pieces.size()) && doc.pieces[static_cast<size_t>(index)].kind == PieceKind::SlowArea)
                    doc.pieces[static_cast<size_t>(index)].stroke = stroke;
            // The strokes are part of the text, so the checksum is taken after they are in place,
            // and before Save, which writes it out with the stage.
            clearedCrc = TextCrc(doc.ToText());
            Save();
            // Set after Save, whose own "Saved" message would otherwise replace it.
            SetStatus(session.strokes.empty() ? "Cleared! SHARE sends it" : "Cleared! Your strokes are its solution: SHARE sends it");
        } else {
            SetStatus("Back to editing");
        }
    }
}

void StageEditor::Start() {
    // The session's camera values are still there although Awake has cleared `active`; `restored`
    // decides whether they apply.
    EditorSession& session = EditorSession::Get();
    if (restored && camera) {
        camera->transform().setPosition(session.cameraPosition);
        camera->orthographicSize = session.cameraSize;
    } else if (camera) {
        // The first view: the start on the left third of the screen.
        const int s = doc.Find(PieceKind::Start);
        // Without a start piece the view falls back to the origin. A start at x = 0 puts the
        // camera at (4, 3), right of the start and above the ground line.
        const Vector2 at = s >= 0 ? Vector2(static_cast<float>(doc.pieces[static_cast<size_t>(s)].x), 0.0f) : Vector2(0, 0);
        camera->transform().setPosition({at.x + 4.0f, at.y + 3.0f, -10.0f});
    }
    Rebuild();
}

void StageEditor::OnDestroy() {
    // If another screen has taken the callback over by now, it must stay as it is.
    if (StageLink::onOutcomeOwner == this) {
        StageLink::onOutcome = nullptr;
        StageLink::onOutcomeOwner = nullptr;
    }
    built = nullptr;
    Engine::Input::reportOtherFingers = false;
}

void StageEditor::BuildUi() {
    // Without a canvas there are no buttons and statusText stays null, which SetStatus allows for.
    if (!ui) return;
    auto* root = UiRect("EditorUi", &ui->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->AddComponent<MyLib::SafeArea>();
    // The top row: leave, history, look, play, save.
    struct Top {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    const Top top[] = {
        {"BackButton", "BACK", [this] { Back(); }},
        {"UndoButton", "UNDO", [this] { Undo(); }},
        {"RedoButton", "REDO", [this] { Redo(); }},
        {"ThemeButton", "THEME", [this] { NextTheme(); }},
        {"SaveButton", "SAVE", [this] { Save(); }},
    };
    // Each button is 130 wide with a gap of 16, hence the step of 146. The fifth starts at 604 and
    // ends at 734, inside the 750 units the palette is laid out for.
    float x = 20;
    for (const auto& b : top) {
        MakeButton(root, b.name, b.caption, {0, 1}, {0, 1}, {x, -20}, {130, 90}, 28, b.action);
        x += 146;
    }
    // The second row: what acts on the selection, and the zoom.
    MakeButton(root, "DeleteButton", "DELETE", {0, 1}, {0, 1}, {20, -126}, {130, 80}, 24, [this] { DeleteSelected(); });
    MakeButton(root, "FlipButton", "FLIP", {0, 1}, {0, 1}, {162, -126}, {100, 80}, 24, [this] { FlipSelected(); });
    MakeButton(root, "PlayButton", "PLAY", {0, 1}, {0, 1}, {274, -126}, {120, 80}, 24, [this] { Play(); });
    MakeButton(root, "ShareButton", "SHARE", {0, 1}, {0, 1}, {406, -126}, {130, 80}, 24, [this] { Share(); });
    MakeButton(root, "ZoomOutButton", "\u2212", {1, 1}, {1, 1}, {-116, -126}, {80, 80}, 44, [this] {
        Zoom(1.25f, ScreenToWorld({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f}));
    });
    MakeButton(root, "ZoomInButton", "+", {1, 1}, {1, 1}, {-20, -126}, {80, 80}, 44, [this] {
        Zoom(0.8f, ScreenToWorld({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f}));
    });
    themeCaption = nullptr;
    // The palette: two rows along the bottom.
    const float cell = 88, gap = 4;
    // Centres the columns: 8 cells of 88 and 7 gaps of 4 make 732, which leaves a margin of 9 on
    // each side.
    const float left = (750 - (kPaletteColumns * cell + (kPaletteColumns - 1) * gap)) / 2;
    for (int i = 0; i < static_cast<int>(std::size(kPalette)); ++i) {
        // Row 0 lands at height 112, row 1 at 20 and row 2 at 204. The top row ends at 292, just
        // under the status line at 304.
        const int row = i / kPaletteColumns, col = i % kPaletteColumns;
        const PaletteEntry& e = kPalette[i];
        std::string name = std::string("Palette") + std::to_string(i);
        auto* image = MakeButton(root, name, e.label, {0, 0}, {0, 0},
                                 // The first two rows at the bottom, the gimmicks' row above them.
                                 {left + static_cast<float>(col) * (cell + gap), 20 + static_cast<float>(row < 2 ? 1 - row : row) * (cell + gap)},
                                 {cell, cell}, 15, [this, i] {
                                     const PaletteEntry& p = kPalette[i];
                                     ChooseTool(p.tool, p.kind);
                                     placePower = p.power;
                                     paletteChoice = i;
                                     // ChooseTool has already refreshed the buttons, but with the
                                     // previous paletteChoice; this second refresh lights the new
                                     // one.
                                     UpdateButtons();
                                 });
        paletteImages.emplace_back(image, i);
    }
    auto* statusGo = UiRect("Status", &root->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 304}, {-40, 44});
    auto* statusBack = statusGo->AddComponent<Engine::Image>();
    statusBack->color = Color::Hex(0x0b132b, 0.6f);
    // Lets taps on the status strip through to the stage behind it.
    statusBack->raycastTarget = false;
    statusText = Label(statusGo, "", 24);
}

void StageEditor::UpdateButtons() {
    // In Select mode no button is lit, whatever paletteChoice holds.
    for (auto& [image, index] : paletteImages)
        image->color = tool != Tool::Select && index == paletteChoice ? kChosen : kPanel;
}

void StageEditor::SetStatus(const std::string& text) {
    // The text is kept even without a label, so Status can still report it.
    status = text;
    if (statusText) statusText->text = text;
}

// ---------------------------------------------------------------- the stage shown

void StageEditor::Rebuild() {
    dirty = false;
    // The old objects go at once, so that two copies of the stage never stand in the scene
    // together.
    if (built) Engine::World::DestroyImmediate(built);
    built = nullptr;
    Engine::Transform* parent = stageParent ? &stageParent->transform() : nullptr;
    // Collects what is logged while the stage is built; if building fails, the first line becomes
    // the status message.
    Engine::LogCapture quiet;
    // Builds from the same text Save writes, so the view shows what the file will hold.
    built = Engine::TemplateLoader::InstantiateText(doc.ToText(), "the edited stage", parent);
    // These entries point at layers of the stage just destroyed, so they must go before
    // PlaceBackdrop runs again.
    backdrop.clear();
    if (Engine::Transform* layers = built ? built->transform().Find("Backdrop") : nullptr) {
        for (int i = 0; i < layers->childCount(); ++i) {
            Engine::Transform* layer = layers->GetChild(i);
            // Remembers where the layer stood when built. PlaceBackdrop computes from this home
            // place each time; working from the current place would shrink the offset further
            // every frame.
            backdrop.emplace_back(layer, layer->position());
        }
    }
    if (!built) SetStatus("This stage does not build: " + (quiet.Lines().empty() ? std::string("?") : quiet.Lines()[0].text));
}

// The backdrop's layers stand at depths behind the stage plane, sized for the game's perspective camera:
// seen flat through the editor's camera they would fill the view, hills as tall as the screen. Each is
// drawn as the game's camera (60° high) would show it from where it sees as much of the stage plane as
// the editor does: smaller the deeper it is, and moving less as the view pans (about the view's centre).
// Zoomed out, that camera stands further back and the layers grow towards their own size.
void StageEditor::PlaceBackdrop() {
    if (!camera || backdrop.empty()) return;
    // Half the view's height over the tangent of half the 60° angle: a size of 8 gives a distance
    // of about 13.9.
    const float distance = camera->orthographicSize / std::tan(glm::radians(30.0f));
    const Vector3 c = camera->transform().position();
    for (auto& [layer, home] : backdrop) {
        // A layer as deep as the camera is far gets 0.5, so one whose home is 10 units right of
        // the view's centre is drawn 5 units right of it. The max gives layers in front of the
        // plane their full size and keeps the divisor from shrinking.
        const float s = distance / (distance + std::max(0.0f, home.z));
        layer->setLocalScale({s, s, 1});
        layer->setPosition({c.x + (home.x - c.x) * s, c.y + (home.y - c.y) * s, home.z});
    }
}

// The view, once it has settled after a pan, a pinch or a zoom: the `editor_view` event.
void StageEditor::TellView() {
    if (!camera || drag == Drag::Pan || drag == Drag::Pinch) return;
    const Vector3 c = camera->transform().position();
    const Vector3 view{c.x, c.y, camera->orthographicSize};
    // A view that has barely moved since the last event is not told again, so a resting camera
    // emits nothing.
    if (glm::length(view - toldView) < 1e-4f) return;
    toldView = view;
    Engine::EventLog::Emit("editor_view", {{"x", view.x}, {"y", view.y}, {"size", view.z}});
}

void StageEditor::LateUpdate() {
    TellView();
    PlaceBackdrop();
}

void StageEditor::Change(const StageDocument& before) {
    // Expects the document as it was before the edit, and is called once the edit is done. Each
    // step holds a whole document, so the list is cut to 200 by dropping the oldest.
    undo.push_back(before);
    if (undo.size() > 200) undo.erase(undo.begin());
    // The redo steps led on from a state this edit has left, so they no longer apply.
    redo.clear();
    dirty = true;
}

// ---------------------------------------------------------------- actions

void StageEditor::ChooseTool(Tool t, PieceKind kind) {
    tool = t;
    placeKind = kind;
    if (t == Tool::Select) {
        // Also unlights the palette, as Select has no button there.
        paletteChoice = -1;
        SetStatus("Tap a piece to choose it; drag to move it or its handles to stretch it");
    } else if (t == Tool::Gap) {
        SetStatus("Tap the ground where the gap goes");
    } else {
        SetStatus(std::string("Tap where the ") + KindName(kind) + " goes");
    }
    UpdateButtons();
}

void StageEditor::Undo() {
    if (undo.empty()) return SetStatus("Nothing to undo");
    // Moves documents between the two lists by hand: going through Change would empty the redo
    // list.
    redo.push_back(doc);
    doc = undo.back();
    undo.pop_back();
    // The selection is an index into the pieces, and in the other document it may mean a different
    // piece or none.
    selected = -1;
    dirty = true;
    SetStatus("Undone");
}

void StageEditor::Redo() {
    if (redo.empty()) return SetStatus("Nothing to redo");
    undo.push_back(doc);
    doc = redo.back();
    redo.pop_back();
    selected = -1;
    dirty = true;
    SetStatus("Redone");
}

void StageEditor::DeleteSelected() {
    if (selected < 0 || selected >= static_cast<int>(doc.pieces.size())) return SetStatus("Choose a piece first");
    const PieceKind k = doc.pieces[static_cast<size_t>(selected)].kind;
    if (k == PieceKind::Start || k == PieceKind::Goal) return SetStatus("A stage needs its start and its goal: move them instead");
    // Copied only after the checks, so a refused deletion leaves no undo step.
    const StageDocument before = doc;
    doc.pieces.erase(doc.pieces.begin() + selected);
    // The erased index now belongs to the next piece, which must not become selected by itself.
    selected = -1;
    Change(before);
    SetStatus(std::string(KindName(k)) + " deleted");
}

void StageEditor::FlipSelected() {
    if (selected < 0 || selected >= static_cast<int>(doc.pieces.size())) return SetStatus("Choose a belt, a saw, a slope or wind to flip");
    const StageDocument before = doc;
    // A reference into doc, so the cases below edit the stage directly while `before` keeps the
    // old state.
    Piece& p = doc.pieces[static_cast<size_t>(selected)];
    switch (p.kind) {
        // A still belt would stay still when negated, so it counts as 2 and starts running back at
        // -2. A new belt at -4 turns to 4.
        case PieceKind::Belt: p.speed = -(p.speed == 0 ? 2.0 : p.speed); SetStatus(p.speed > 0 ? "The belt runs towards the goal" : "The belt runs back"); break;
        case PieceKind::HangingSaw: p.kind = PieceKind::StandingSaw; SetStatus("The saw stands on a post"); break;
        case PieceKind::StandingSaw: p.kind = PieceKind::HangingSaw; SetStatus("The saw hangs from an arm"); break;
        case PieceKind::Slope: p.power = !p.power; SetStatus(p.power ? "A power area runs up the slope" : "A plain slope"); break;
        // An angle outside the three, such as 45, goes to 90 first and joins the cycle there.
        case PieceKind::Wind:
            // Up, then to the right, to the left, and up again.
            p.angle = p.angle == 90 ? 0 : p.angle == 0 ? 180 : 90;
            SetStatus(p.angle == 90 ? "The wind blows up" : p.angle == 0 ? "The wind blows towards the goal" : "The wind blows back");
            break;
        // Leaves before Change, so a piece that cannot flip adds no undo step and keeps the redo
        // list.
        default: return SetStatus("Only belts, saws, slopes and wind flip");
    }
    Change(before);
}

void StageEditor::NextTheme() {
    const StageDocument before = doc;
    doc.theme = doc.theme == Theme::Meadow ? Theme::Canyon : doc.theme == Theme::Canyon ? Theme::City : Theme::Meadow;
    Change(before);
    SetStatus(std::string("Theme: ") + ThemeName(doc.theme));
}

void StageEditor::Zoom(float factor, Vector2 about) {
    if (!camera) return;
    const float size = camera->orthographicSize;
    // The scale k comes from the clamped size. At the limit of 40 a further zoom out gives k = 1,
    // so the camera does not drift. From size 8 a factor of 0.8 gives 6.4, and a camera 10 units
    // from the point moves to 8.
    const float next = Engine::Mathf::Clamp(size * factor, 3.0f, 40.0f);
    const float k = next / size;
    Vector3 pos = camera->transform().position();
    // The point under the pointer stays where it is.
    pos.x = about.x + (pos.x - about.x) * k;
    pos.y = about.y + (pos.y - about.y) * k;
    camera->transform().setPosition(pos);
    camera->orthographicSize = next;
}

bool StageEditor::Save() {
    // A stage that has no file yet gets its path at the first save and keeps it from then on.
    if (filePath.empty()) filePath = NewStagePath();
    std::error_code ec;
    if (filePath.has_parent_path()) std::filesystem::create_directories(filePath.parent_path(), ec);
    // Written beside the target and then renamed over it, so a write that fails halfway leaves the
    // previous stage file whole.
    const std::filesystem::path temp = filePath.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.ToText();
        // Pushes buffered text out now, so that a full disk shows in the stream's state checked
        // next. The block then closes the file before the rename, which Windows can refuse for an
        // open file.
        out.flush();
        if (!out) {
            SetStatus("Cannot save " + filePath.filename().string());
            Engine::Log::Error("cannot write the stage file " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, filePath, ec);
    if (ec) {
        SetStatus("Cannot save " + filePath.filename().string());
        Engine::Log::Error("cannot write the stage file " + filePath.string() + ": " + ec.message());
        return false;
    }
    // Written even when the text has changed since the clear: the checksum then simply does not
    // match, and undoing back to the cleared text makes it match again.
    WriteClearedMark(filePath, clearedCrc);
    // Save does not wait for the sync or use its result; true means the file itself was written.
    Engine::Storage::Sync([](bool, const std::string&) {});
    Engine::EventLog::Emit("editor_saved", {{"path", filePath.string()}, {"pieces", doc.pieces.size()}});
    SetStatus("Saved " + filePath.filename().string());
    return true;
}

void StageEditor::Play() {
    // Save comes first because it may be what gives filePath its value, and Awake later compares
    // that path with the session's.
    if (!Save()) return;
    EditorSession& s = EditorSession::Get();
    s.file = filePath;
    s.doc = doc;
    s.undo = undo;
    s.redo = redo;
    s.selected = selected;
    s.returnScene = "Editor";
    if (camera) {
        s.cameraPosition = camera->transform().position();
        s.cameraSize = camera->orthographicSize;
    }
    // Comes last, once the session holds everything the editor needs to come back.
    TestPlay::Begin();
}

// Tests the text and not a flag, so moving a piece ends the cleared state and undoing the move
// brings it back. Zero is ruled out first, as it stands for no clear.
bool StageEditor::IsCleared() const { return clearedCrc != 0 && clearedCrc == TextCrc(doc.ToText()); }

std::string StageEditor::Share() {
    if (!IsCleared()) {
        SetStatus("Clear it in PLAY first: your strokes become its solution");
        Engine::EventLog::Emit("stage_shared", {{"result", "not_cleared"}});
        return {};
    }
    std::string error;
    // Encodes the same text the checksum was just compared with, so the code carries the stage as
    // it was cleared.
    const auto code = Game::StageCode::Encode(doc.ToText(), error);
    if (!code) {
        SetStatus("Cannot share: " + error);
        return {};
    }
    // Shows what StageLink answers at once; a later outcome can still arrive through the callback
    // set in Awake. lastCode changes only when encoding worked.
    SetStatus(StageLink::Share(*code));
    lastCode = *code;
    return *code;
}

void StageEditor::Back() {
    // A stage opened and left untouched has no undo steps, so looking at it does not rewrite its
    // file, and an untouched new stage leaves none behind.
    if (!undo.empty()) Save();
    Engine::World::Get().LoadScene(backScene);
}

// ---------------------------------------------------------------- the overlay

void StageEditor::Draw(Engine::DrawList& list) {
    if (!camera) return;
    // Everything goes into one mesh at the same depth, in painting order: the grid first, then the
    // markers, the outline and the handles.
    std::vector<Engine::DrawVertex> v;
    std::vector<int> idx;
    const float size = camera->orthographicSize;
    const float halfH = size, halfW = size * camera->aspect();
    const Vector3 c = camera->transform().position();
    // Keeps line widths constant on screen at any zoom: a size of 8 on 800 pixels gives 0.02. The
    // max avoids dividing by a height of zero.
    const float px = 2 * size / std::max(1.0f, static_cast<float>(camera->pixelRect().height));  // world units per pixel
    // The grid: a line every unit, stronger every five; the ground line y = 0 strongest.
    const float step = size > 16 ? 5.0f : 1.0f;
    // Rounds down to a multiple of the step, so lines stay fixed to the world while the view pans:
    // a left edge at -7.3 starts at -8 with step 1 and at -10 with step 5.
    const float x0 = std::floor((c.x - halfW) / step) * step, x1 = c.x + halfW;
    const float y0 = std::floor((c.y - halfH) / step) * step, y1 = c.y + halfH;
    const float z = -1.0f;
    for (float x = x0; x <= x1; x += step) {
        const bool major = std::fmod(std::fabs(x), 5.0f) < 0.01f;
        QuadTo(v, idx, {x - px * 0.5f, c.y - halfH}, {x + px * 0.5f, c.y + halfH}, Color(1, 1, 1, major ? 0.35f : 0.14f), z);
    }
    for (float y = y0; y <= y1; y += step) {
        const bool major = std::fmod(std::fabs(y), 5.0f) < 0.01f;
        // Half the width in pixels: the ground line is 3 pixels thick, the others 1.
        const float w = std::fabs(y) < 0.01f ? 1.5f : 0.5f;
        QuadTo(v, idx, {c.x - halfW, y - px * w}, {c.x + halfW, y + px * w}, Color(1, 1, 1, std::fabs(y) < 0.01f ? 0.5f : major ? 0.35f : 0.14f), z);
    }
    // Unknown objects: a dashed-looking marker, so they can be found and moved.
    for (const Piece& p : doc.pieces) {
        if (p.kind != PieceKind::Foreign) continue;
        Vector2 lo, hi;
        p.Bounds(lo, hi);
        QuadTo(v, idx, lo, hi, Color(0.8f, 0.3f, 0.9f, 0.35f), z);
    }
    // The start has no picture of its own in the stage (the car appears there): a car's outline.
    if (const int s = doc.Find(PieceKind::Start); s >= 0) {
        const Piece& p = doc.pieces[static_cast<size_t>(s)];
        const Vector2 at(static_cast<float>(p.x), static_cast<float>(p.y));
        const Color body = Color::Hex(0xe63946, 0.9f), wheel = Color::Hex(0x22223b, 0.95f);
        QuadTo(v, idx, at + Vector2(-0.9f, 0.25f), at + Vector2(0.9f, 0.7f), body, z);
        QuadTo(v, idx, at + Vector2(-0.45f, 0.7f), at + Vector2(0.4f, 1.05f), body, z);
        // The wheels are added after the body so that they cover its lower edge.
        QuadTo(v, idx, at + Vector2(-0.75f, 0.0f), at + Vector2(-0.35f, 0.4f), wheel, z);
        QuadTo(v, idx, at + Vector2(0.35f, 0.0f), at + Vector2(0.75f, 0.4f), wheel, z);
    }
    if (selected >= 0 && selected < static_cast<int>(doc.pieces.size())) {
        const Piece& p = doc.pieces[static_cast<size_t>(selected)];
        Vector2 lo, hi;
        p.Bounds(lo, hi);
        // The frame is 3 pixels thick and lies outside the bounds, so it does not hide the piece.
        // The lower and upper bars include the corners; the side bars fit between them.
        const float t = px * 3;
        const Color outline = Color::Hex(0xffd166);
        QuadTo(v, idx, {lo.x - t, lo.y - t}, {hi.x + t, lo.y}, outline, z);
        QuadTo(v, idx, {lo.x - t, hi.y}, {hi.x + t, hi.y + t}, outline, z);
        QuadTo(v, idx, {lo.x - t, lo.y}, {lo.x, hi.y}, outline, z);
        QuadTo(v, idx, {hi.x, lo.y}, {hi.x + t, hi.y}, outline, z);
        const float r = HandleRadius();
        const Color handle = Color::Hex(0xe76f51);
        // The width handle sits on the middle of the right edge and the height handle on the
        // middle of the top one; a piece that stretches both ways shows both.
        if (p.Stretches()) {
            const Vector2 h(hi.x, (lo.y + hi.y) / 2);
            QuadTo(v, idx, h - Vector2(r), h + Vector2(r), handle, z);
        }
        if (p.StretchesUp()) {
            const Vector2 h((lo.x + hi.x) / 2, hi.y);
            QuadTo(v, idx, h - Vector2(r), h + Vector2(r), handle, z);
        }
    }
    if (!idx.empty()) list.AddWorld(nullptr, v.data(), v.size(), idx.data(), idx.size(), sortingOrder, 0.0f);
}

}  // namespace Project::Editor
