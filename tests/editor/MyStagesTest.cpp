// The player's own stages in the save folder: made ones listed before received ones, a made stage shared
// only while it is the one cleared, received codes kept once each, and hostile codes keeping nothing.
// Labels: outside-input
#include "../stage/StageFixture.h"
#include "editor/ClearedMark.h"
#include "editor/MyStagesScreen.h"
#include "editor/StageDocument.h"
#include "editor/StageEditor.h"
#include "stage/StageCode.h"

#include <fstream>

using Project::Editor::MyStagesScreen;
using Project::Editor::StageDocument;
using Project::Editor::StageEditor;

namespace {

class MyStagesTest : public StageFixture {
protected:
    // Replaces a file of the same name. The temporary stream closes at the end of its statement,
    // so the text is written out before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(StageEditor::MyStagesFolder());
        const auto path = StageEditor::MyStagesFolder() / (name + ".json");
        std::ofstream(path) << text;
        return path;
    }
    // A text that Encode refuses becomes an empty string, and its error message is dropped.
    std::string code(const std::string& text) {
        std::string error;
        return Project::Game::StageCode::Encode(text, error).value_or("");
    }
    // With the error code overload a missing folder counts as 0 files instead of throwing.
    std::size_t Files() {
        std::error_code ec;
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(StageEditor::MyStagesFolder(), ec)) ++n;
        return n;
    }
};

TEST_F(MyStagesTest, MadeStagesComeFirstAndShareOnlyAsCleared) {
    const std::string text = StageDocument::New().ToText();
    const auto made = Write("Stage 10", text);
    Write("Stage 2", text);
    Write("Received 1", text);
    // The lowest free number is taken: 2 and 10 are in use, so the new stage is 1, not 11.
    EXPECT_EQ(StageEditor::NewStagePath().filename(), "Stage 1.json");
    auto list = MyStagesScreen::List();
    ASSERT_EQ(list.size(), 3u);
    // Numbers are compared as numbers; plain text order would put "Stage 10" before "Stage 2".
    EXPECT_EQ(list[0].name, "Stage 2");
    EXPECT_EQ(list[1].name, "Stage 10");
    EXPECT_EQ(list[2].name, "Received 1");
    // A received stage counts as cleared although no mark was written for it.
    EXPECT_TRUE(list[2].received && list[2].cleared);
    std::string error;
    EXPECT_EQ(MyStagesScreen::CodeOf(list[1], error), "");
    EXPECT_NE(error.find("Clear it"), std::string::npos);
    // Cleared as it stands: shared; changed since: not.
    Project::Editor::WriteClearedMark(made, Project::Editor::TextCrc(text));
    list = MyStagesScreen::List();
    EXPECT_TRUE(list[1].cleared);
    EXPECT_NE(MyStagesScreen::CodeOf(list[1], error), "");
    // One trailing space leaves the JSON's meaning alone but changes the checksum, so the mark no
    // longer fits the file.
    std::ofstream(made) << text << " ";
    EXPECT_FALSE(MyStagesScreen::List()[1].cleared);
}

TEST_F(MyStagesTest, ReceivedCodesAreKeptOnceAndBadOnesKeepNothing) {
    const std::string text = StageDocument::New().ToText();
    std::string error;
    const auto first = MyStagesScreen::Receive(code(text), error);
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_EQ(first.filename(), "Received 1.json");
    // The same code again gives back the path of the file already kept.
    EXPECT_EQ(MyStagesScreen::Receive(code(text), error), first);
    for (const std::string& bad : {std::string("1abc"), std::string("?!"), code(R"({"name":"NoStage"})"), std::string()}) {
        // Emptied each round, so a message from the previous bad code cannot satisfy the check
        // below.
        error.clear();
        EXPECT_TRUE(MyStagesScreen::Receive(bad, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(Files(), 1u);
}

}  // namespace
