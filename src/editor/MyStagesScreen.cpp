/*
 * Shows the stage files of one folder as pages of rows, and lets the player play, edit, share,
 * delete, add or paste them. The folder is the source of truth: Refresh reads it again through
 * List and rebuilds the rows, whose buttons carry an index into `stages`. A pasted code and a
 * stage link both go through Receive, which turns the code into a file. Other scenes get their
 * input through static fields or the EditorSession, which are set before the scene changes.
 */
#include "editor/MyStagesScreen.h"

#include "device/SafeArea.h"
#include "editor/ClearedMark.h"
#include "editor/EditorUi.h"
#include "editor/StageDocument.h"
#include "editor/StageEditor.h"
#include "editor/StageLink.h"
#include "editor/TestPlay.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/Storage.h"
#include "engine/core/World.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "stage/StageCode.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Project::Editor {

using Engine::Color;
using Engine::Vector2;

REGISTER_COMPONENT(MyStagesScreen, "MyStagesScreen") { t.Field("ui", &MyStagesScreen::ui); }

namespace {

constexpr size_t kRowsPerPage = 7;

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, which both the checksum and the comparison
    // with a received text depend on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<MyStage> MyStagesScreen::List() {
    std::vector<MyStage> out;
    std::error_code ec;
    const auto folder = StageEditor::MyStagesFolder();
    // A folder that does not exist yet sets `ec` and gives no entries, so the list is empty
    // instead of an exception being thrown.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        MyStage s;
        s.file = entry.path();
        s.name = entry.path().stem().string();
        // The file name alone marks a stage as received; it matches the "Received N.json" names
        // that Receive gives out.
        s.received = StartsWith(s.name, "Received");
        // A received stage counts as cleared without a mark. A made one needs a mark equal to the
        // checksum of its present text, so any edit that changes the checksum makes it uncleared
        // again. Testing for 0 first avoids reading the stage when there is no mark.
        s.cleared = s.received || (ReadClearedMark(s.file) != 0 && ReadClearedMark(s.file) == TextCrc(ReadText(s.file)));
        out.push_back(std::move(s));
    }
    // Made ones first; "Stage 2" before "Stage 10".
    std::sort(out.begin(), out.end(), [](const MyStage& a, const MyStage& b) {
        if (a.received != b.received) return !a.received;
        // The shorter name goes first, which puts numbers in order without parsing them; names of
        // equal length are compared by character.
        if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return out;
}

// Returns the file that holds the stage, new or already there, or an empty path with the reason in
// `error`. Nothing is written until the code has been decoded and its text has been read as a
// stage.
std::filesystem::path MyStagesScreen::Receive(const std::string& code, std::string& error) {
    const auto text = Game::StageCode::Decode(code, error);
    if (!text) return {};
    // Only a stage the editor can read is kept (what the game builds is checked when it is played).
    auto doc = StageDocument::FromText(*text, error);
    if (!doc) {
        error = "the share code's stage: " + error;
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(StageEditor::MyStagesFolder(), ec);
    // The same stage received twice is kept once.
    for (const MyStage& s : List())
        if (s.received && ReadText(s.file) == *text) return s.file;
    std::filesystem::path path;
    // Takes the lowest free number: with "Received 1" and "Received 3" present, the new file is
    // "Received 2".
    for (int n = 1;; ++n) {
        path = StageEditor::MyStagesFolder() / ("Received " + std::to_string(n) + ".json");
        if (!std::filesystem::exists(path, ec)) break;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *text;
    // Flushed before the test, since a write that fails while still buffered would otherwise show
    // only when the stream closes, too late to report.
    out.flush();
    if (!out) {
        error = "cannot write " + path.string();
        return {};
    }
    Engine::Storage::Sync([](bool, const std::string&) {});
    Engine::EventLog::Emit("stage_received", {{"path", path.string()}, {"length", code.size()}});
    return path;
}

// An empty string means failure, with the reason in `error`. Received stages pass the first test
// because List sets `cleared` for them.
std::string MyStagesScreen::CodeOf(const MyStage& stage, std::string& error) {
    if (!stage.cleared) {
        error = "Clear it in the editor's PLAY first: your strokes become its solution";
        return {};
    }
    auto code = Game::StageCode::Encode(ReadText(stage.file), error);
    return code ? *code : std::string();
}

// ---------------------------------------------------------------- the screen

void MyStagesScreen::Awake() {
    // Back from playing one of the stages.
    EditorSession& session = EditorSession::Get();
    // Ends only a session that was to return here; one with another return scene is left alone.
    if (session.active && session.returnScene == "MyStages") session.active = false;
    if (!ui) return;
    auto* root = UiRect("MyStagesUi", &ui->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->AddComponent<MyLib::SafeArea>();
    MakeButton(root, "BackButton", "BACK", {0, 1}, {0, 1}, {20, -20}, {150, 90}, 28, [this] { Back(); });
    // Positions are measured from the top right corner. PASTE covers the 150 units from -170 to
    // -20, so a right edge at -186 leaves a gap of 16 between the two.
    MakeButton(root, "NewButton", "NEW", {1, 1}, {1, 1}, {-186, -20}, {150, 90}, 28, [this] { New(); });
    MakeButton(root, "PasteButton", "PASTE", {1, 1}, {1, 1}, {-20, -20}, {150, 90}, 28, [this] { Paste(); });
    auto* title = UiRect("Title", &root->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -130}, {0, 70});
    Label(title, "MY STAGES", 48);
    MakeButton(root, "PrevButton", "\u2190", {0, 0}, {0, 0}, {20, 20}, {120, 90}, 36, [this] {
        if (page > 0) --page;
        Refresh();
    });
    MakeButton(root, "NextButton", "\u2192", {1, 0}, {1, 0}, {-20, 20}, {120, 90}, 36, [this] {
        // Moves on only if the next page has a first row: with 14 stages, page 1 is the last, as 2
        // * 7 < 14 is false.
        if ((page + 1) * kRowsPerPage < stages.size()) ++page;
        Refresh();
    });
    // The anchors span the full width, so the -40 leaves a margin of 20 on either side.
    auto* statusGo = UiRect("Status", &root->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 126}, {-40, 76});
    auto* back = statusGo->AddComponent<Engine::Image>();
    back->color = Color::Hex(0x0b132b, 0.6f);
    back->raycastTarget = false;
    statusText = Label(statusGo, "", 22);
    listParent = root;
    StageLink::onOutcome = [this](const std::string& text) { SetStatus(text); };
    // The handler holds `this`, so the owner is recorded for OnDestroy to know whether the handler
    // is still this screen's.
    StageLink::onOutcomeOwner = this;
    // Must come before the status below, which depends on whether `stages` is empty.
    Refresh();
    SetStatus(stages.empty() ? "No stages yet: NEW makes one, PASTE takes a friend's code" : "Your stages and the ones friends sent");
    // A message left by StageLink::Open before it loaded this scene replaces the usual greeting,
    // and is cleared so that it shows once.
    if (!pendingStatus.empty()) SetStatus(pendingStatus);
    pendingStatus.clear();
}

void MyStagesScreen::OnDestroy() {
    // Another screen may have registered itself by now; its handler must stay. Without this
    // cleanup the handler would call into a destroyed object.
    if (StageLink::onOutcomeOwner == this) {
        StageLink::onOutcome = nullptr;
        StageLink::onOutcomeOwner = nullptr;
    }
}

void MyStagesScreen::SetStatus(const std::string& text) {
    status = text;
    if (statusText) statusText->text = text;
}

void MyStagesScreen::Refresh() {
    stages = List();
    // Steps back when the current page has run out of rows: if the eighth stage is deleted on page
    // 1, 7 >= 7 holds and page becomes (7 - 1) / 7 = 0.
    if (page * kRowsPerPage >= stages.size() && page > 0) page = (stages.size() - 1) / kRowsPerPage;
    if (!listParent) return;
    // The rows are built anew; the old ones go at the end of the frame (a row's own button may be what
    // asked for this).
    if (list) Engine::World::Destroy(list);
    list = UiRect("List", &listParent->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    for (size_t row = 0; row < kRowsPerPage; ++row) {
        // The index counts through the whole list, not the page: row 2 on page 1 is stage 9.
        const size_t i = page * kRowsPerPage + row;
        if (i >= stages.size()) break;
        const MyStage& s = stages[i];
        // Rows are 112 high and start every 124 units, which leaves gaps of 12; the seventh runs
        // from 964 to 1076 below the top.
        auto* panel = UiRect("Row" + std::to_string(row), &list->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                             {0, -220 - static_cast<float>(row) * 124}, {710, 112});
        auto* image = panel->AddComponent<Engine::Image>();
        image->color = Color::Hex(0x0b132b, 0.55f);
        image->raycastTarget = false;
        auto* nameGo = UiRect("Name", &panel->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {20, 14}, {300, -40});
        auto* name = nameGo->AddComponent<Engine::Text>();
        name->text = s.name;
        name->fontSize = 30;
        name->bold = true;
        name->alignment = Engine::TextAnchor::MiddleLeft;
        name->raycastTarget = false;
        auto* whatGo = UiRect("What", &panel->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {20, -26}, {300, -70});
        auto* what = whatGo->AddComponent<Engine::Text>();
        what->text = s.received ? "received" : s.cleared ? "made, cleared" : "made, not cleared yet";
        what->fontSize = 22;
        what->color = s.cleared ? Color::Hex(0x9be7c4) : Color::Hex(0xffd6a5);
        what->alignment = Engine::TextAnchor::MiddleLeft;
        what->raycastTarget = false;
        // The actions capture the index by value rather than `s`, because the next Refresh
        // replaces `stages` and would leave a reference dangling. Each x is a left edge, with 6
        // units between neighbours: 300 + 90 = 390, then 396.
        const struct {
            const char* caption;
            float x, w;
            std::function<void()> action;
        } buttons[] = {
            {"PLAY", 300, 90, [this, i] { Play(i); }},
            {"EDIT", 396, 90, [this, i] { Edit(i); }},
            {"SHARE", 492, 104, [this, i] { Share(i); }},
            {deleteArmed == static_cast<int>(i) ? "SURE?" : "DEL", 602, 96, [this, i] { Delete(i); }},
        };
        for (const auto& b : buttons) {
            auto* img = MakeButton(panel, std::string(b.caption) + "Button", b.caption, {0, 0.5f}, {0, 0.5f}, {b.x, 0}, {b.w, 84}, 22,
                                   b.action);
            // Converted to a string so that the characters are compared, not the pointers.
            if (std::string(b.caption) == "SURE?") img->color = kChosen;
        }
    }
    // The list as it now stands (drawn from the next frame on).
    const size_t shown = std::min(kRowsPerPage, stages.size() - std::min(stages.size(), page * kRowsPerPage));
    Engine::EventLog::Emit("my_stages", {{"count", stages.size()}, {"page", page}, {"rows", shown}});
}

void MyStagesScreen::Play(size_t index) {
    if (index >= stages.size()) return;
    EditorSession& s = EditorSession::Get();
    s.file = stages[index].file;
    // Awake looks for this name on the way back and ends the session.
    s.returnScene = "MyStages";
    TestPlay::Begin("BACK");
}

void MyStagesScreen::Edit(size_t index) {
    if (index >= stages.size()) return;
    StageEditor::filePath = stages[index].file;
    StageEditor::backScene = "MyStages";
    Engine::World::Get().LoadScene("Editor");
}

// Returns the code as well as sharing it; an empty string means that nothing was shared. The
// status shown here may be replaced later through StageLink::onOutcome.
std::string MyStagesScreen::Share(size_t index) {
    if (index >= stages.size()) return {};
    std::string error;
    const std::string code = CodeOf(stages[index], error);
    if (code.empty()) {
        SetStatus(error);
        Engine::EventLog::Emit("stage_shared", {{"result", "not_cleared"}});
        return {};
    }
    SetStatus(stages[index].name + ": " + StageLink::Share(code));
    return code;
}

void MyStagesScreen::Delete(size_t index) {
    if (index >= stages.size()) return;
    // The first tap only arms the row and redraws it with SURE?; a second tap on the same row
    // deletes. Tapping DEL on another row moves the arming there.
    if (deleteArmed != static_cast<int>(index)) {
        deleteArmed = static_cast<int>(index);
        SetStatus("Tap SURE? to delete " + stages[index].name);
        Refresh();
        return;
    }
    // Disarmed before the redraw, or the stage that moves up into this index would show SURE?.
    deleteArmed = -1;
    std::error_code ec;
    std::filesystem::remove(stages[index].file, ec);
    // The mark goes too, so that a later stage of the same name does not find it.
    std::filesystem::remove(ClearedMarkPath(stages[index].file), ec);
    Engine::Storage::Sync([](bool, const std::string&) {});
    Engine::EventLog::Emit("stage_deleted", {{"path", stages[index].file.string()}});
    // The name has to be read before Refresh, which rebuilds `stages` without this entry.
    SetStatus(stages[index].name + " deleted");
    Refresh();
}

void MyStagesScreen::New() {
    StageEditor::filePath = StageEditor::NewStagePath();
    StageEditor::backScene = "MyStages";
    Engine::World::Get().LoadScene("Editor");
}

void MyStagesScreen::Paste() {
    // SDL's clipboard belongs to its video subsystem, so without that the clipboard counts as
    // empty. The text SDL returns is the caller's to release, hence the copy into `code` before
    // SDL_free.
    char* clip = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetClipboardText() : nullptr;
    const std::string code = clip ? clip : "";
    if (clip) SDL_free(clip);
    if (code.empty()) return SetStatus("Copy a friend's share code first, then PASTE");
    std::string error;
    const auto path = Receive(code, error);
    if (path.empty()) {
        // Plainly, what is wrong with it (the first letter up).
        if (!error.empty()) error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
        return SetStatus(error);
    }
    Refresh();
    SetStatus("Kept as " + path.stem().string() + ": PLAY it");
}

void MyStagesScreen::Back() { Engine::World::Get().LoadScene("Main"); }

// A good link goes straight into play and returns to this screen afterwards. A bad one opens the
// screen instead, with the reason handed over in `pendingStatus`, as no screen need exist yet to
// show it.
void StageLink::Open(const std::string& code) {
    std::string error;
    const auto path = MyStagesScreen::Receive(code, error);
    if (path.empty()) {
        Engine::Log::Warning("the stage link's code: " + error);
        MyStagesScreen::pendingStatus = "This link's stage cannot be played:\n" + error;
        Engine::World::Get().LoadScene("MyStages");
        return;
    }
    EditorSession& s = EditorSession::Get();
    s.file = path;
    s.returnScene = "MyStages";
    TestPlay::Begin("BACK");
}

}  // namespace Project::Editor
