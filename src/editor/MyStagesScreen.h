// MyStagesScreen: "My stages" (scenes/MyStages.json), the player's own stages kept in the save folder:
// the ones made in the editor ("Stage N.json") and the ones received as share codes ("Received
// N.json"). Each row plays, edits, shares or deletes its stage; NEW makes a stage in the editor and
// PASTE takes a share code from the clipboard as a received stage. A stage is shared once its maker has
// cleared it as it stands (a received one was cleared by its maker); on the desktop SHARE copies its
// code to the clipboard. DELETE asks for a second tap.
#pragma once
#include "engine/core/Registry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace Project::Editor {

struct MyStage {
    std::filesystem::path file;
    std::string name;   // the file's name without ".json"
    bool received = false;
    bool cleared = false;  // made: cleared as it stands; received: always
};

class MyStagesScreen : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> ui;  // the canvas
    // A message the next My stages screen opens with (a link that could not be opened).
    static inline std::string pendingStatus;

    // The stages in the save folder, made ones first, each group by name.
    static std::vector<MyStage> List();
    // Keeps a share code's stage as a received one; its file, or empty with `error`.
    static std::filesystem::path Receive(const std::string& code, std::string& error);
    // The share code of a stage file, when it may be shared; empty with `error` when not.
    static std::string CodeOf(const MyStage& stage, std::string& error);

    void Awake() override;
    void OnDestroy() override;

    void Play(size_t index);
    void Edit(size_t index);
    std::string Share(size_t index);
    void Delete(size_t index);
    void New();
    void Paste();
    void Back();

    const std::vector<MyStage>& Stages() const { return stages; }
    const std::string& Status() const { return status; }

private:
    void Refresh();
    void SetStatus(const std::string& text);

    std::vector<MyStage> stages;
    size_t page = 0;
    int deleteArmed = -1;  // the row whose DELETE was tapped once
    std::string status;
    Engine::Text* statusText = nullptr;
    Engine::GameObject* list = nullptr;
    Engine::GameObject* listParent = nullptr;
};

}  // namespace Project::Editor
