// Sharing through a recording worker: what each post hands the worker (Facebook gets no message),
// that only exactly "0" is success, that a newer post answers the callback it replaces with false at
// once and drops the older post's late outcome, and that pictures handed over as textures are written
// to SNSTexture.png first.
#include "ShareFixture.h"
#include "device/ScreenShotManager.h"
#include "device/ShareManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"

using namespace Engine;
using MyLib::ShareManager;
using MyLib::ShareWorker;

namespace {
// Replaces the platform's share worker with one that only notes what it was asked to do. Each post
// becomes a row in the fixture's list, in posting order, and the row keeps the reply function
// instead of calling it. A test can therefore read the arguments first and then decide when, and
// in which order, the outcomes reach the manager.
struct Call {
    std::string method;
    bool toTwitter = false;
    std::string message, unused, path;
    ShareWorker::Reply reply;
};

class RecordingWorker : public ShareWorker {
public:
    explicit RecordingWorker(std::vector<Call>& calls) : calls(calls) {}
    void postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string& unused,
                               const std::string& imagePath, Reply reply) override {
        calls.push_back({"postTwitterOrFacebook", toTwitter, message, unused, imagePath, std::move(reply)});
    }
    void createChooser(const std::string& message, const std::string& imagePath, Reply reply) override {
        // The chooser has no target and no second text, so false and an empty string fill those
        // columns.
        calls.push_back({"createChooser", false, message, "", imagePath, std::move(reply)});
    }
    // A reference to the fixture's list, which must outlive the worker; the tests read the rows
    // there without having to reach the worker itself.
    std::vector<Call>& calls;
};
}  // namespace

class ShareManagerTest : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        // Registered before the manager is added, so that whenever the manager asks for a worker
        // it gets the recording one.
        ShareWorker::SetFactory([this] {
            ++workersMade;
            return std::make_unique<RecordingWorker>(calls);
        });
        object = GameObject::Create("Share");
        share = object->AddComponent<ShareManager>();
    }
    void TearDown() override {
        // The factory captures this fixture and must not stay registered after it is gone.
        ShareWorker::SetFactory(nullptr);
        ShareFixture::TearDown();
    }
    std::vector<Call> calls;
    int workersMade = 0;
    GameObject* object = nullptr;
    ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, OnlyExactlyZeroIsSuccess) {
    // "00" and "0 " would both read as zero if parsed as numbers, so they tell an exact text
    // comparison from a numeric one.
    const std::pair<const char*, bool> cases[] = {{"0", true}, {"1", false}, {"", false}, {"-1", false}, {"00", false}, {"0 ", false}};
    for (const auto& [result, expected] : cases) {
        std::vector<bool> heard;
        // Set anew for each case, because it refers to that round's list; comparing the whole list
        // also catches a callback that is called twice or not at all.
        share->callback = [&](bool ok) { heard.push_back(ok); };
        share->OnShareManagerResult(result);
        EXPECT_EQ(heard, std::vector<bool>{expected}) << '"' << result << '"';
    }
}

TEST_F(ShareManagerTest, EachPostHandsTheWorkerItsPictureAndFacebookNoMessage) {
    auto* shots = object->AddComponent<MyLib::ScreenShotManager>();
    share->ShareTwitter("Stage 4 cleared!", "/pics/a.png", nullptr);
    share->ShareFacebook("Stage 4 cleared!", "/pics/b.png", nullptr);
    shots->ShareTwitter("tweet", nullptr);
    shots->ShareFacebook("dropped", nullptr);
    share->CreateChooser("pick one", "/pics/c.png");
    ASSERT_EQ(calls.size(), 5u);
    // Joins the fields with bars so that empty ones stay visible: a Facebook post with both texts
    // empty reads "F|||" and then the path.
    auto row = [](const Call& c) { return c.method + "|" + (c.toTwitter ? "T" : "F") + "|" + c.message + "|" + c.unused + "|" + c.path; };
    EXPECT_EQ(row(calls[0]), "postTwitterOrFacebook|T|Stage 4 cleared!||/pics/a.png");
    EXPECT_EQ(row(calls[1]), "postTwitterOrFacebook|F|||/pics/b.png");
    EXPECT_EQ(row(calls[2]), "postTwitterOrFacebook|T|tweet||" + shots->ImagePath());
    EXPECT_EQ(row(calls[3]), "postTwitterOrFacebook|F|||" + shots->ImagePath());
    EXPECT_EQ(row(calls[4]), "createChooser|F|pick one||/pics/c.png");

    // A second manager destroys itself and makes no worker of its own.
    GameObject::Create("Second")->AddComponent<ShareManager>();
    EXPECT_EQ(workersMade, 1);
    EXPECT_EQ(ShareManager::Instance(), share);
}

TEST_F(ShareManagerTest, ANewerPostAnswersTheReplacedCallbackFalseAndDropsTheOlderOutcome) {
    std::vector<std::string> heard;
    share->ShareTwitter("first", "/a.png", [&](bool ok) { heard.push_back(std::string("first:") + (ok ? "yes" : "no")); });
    EXPECT_TRUE(heard.empty());
    share->ShareFacebook("", "/b.png", [&](bool ok) { heard.push_back(std::string("second:") + (ok ? "yes" : "no")); });
    EXPECT_EQ(heard, std::vector<std::string>{"first:no"}) << "the replaced callback hears false at once";
    ASSERT_EQ(calls.size(), 2u);
    // A success on purpose: if the manager took it for the running post, the second callback would
    // hear true here and the list would grow to two.
    calls[0].reply("0");  // the first post's outcome, arriving late
    EXPECT_EQ(heard.size(), 1u);
    calls[1].reply("0");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:no", "second:yes"}));
    // An answered post is not answered again when the next one starts.
    share->ShareTwitter("third", "/c.png", [&](bool) { heard.push_back("third"); });
    // Still two entries: the third callback waits for its own reply, and the second, already
    // answered, gets no extra false.
    EXPECT_EQ(heard.size(), 2u);
    calls[2].reply("1");
    EXPECT_EQ(heard.back(), "third");
}

TEST_F(ShareManagerTest, TexturesAreWrittenToSnsTextureBeforeTheyArePosted) {
    Texture2D picture(5, 3, Color(0.2f, 0.4f, 0.6f, 1));
    // One odd, half-transparent pixel in the corner makes the picture uneven, so a flipped image
    // or a lost alpha channel would fail the pixel comparison below.
    picture.SetPixel(4, 2, Color(1, 0, 0, 0.5f));
    share->ShareTwitter("with texture", picture, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, share->TexturePath);
    EXPECT_EQ(std::filesystem::path(share->TexturePath).filename(), "SNSTexture.png");
    auto written = Texture2D::LoadImageFile(share->TexturePath);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->pixels() == picture.pixels());

    // The folder is not created on demand: saving into a missing one throws.
    EXPECT_THROW(ShareManager::SaveTexture(picture, (dir / "no such folder" / "x.png").string()), MyLib::ShareError);
    // The same failure through a post: the path is a field of the manager, so the test can turn it
    // to a folder that does not exist. The exception reaches the caller before the worker is
    // asked, which leaves the single row from the first post.
    share->TexturePath = (dir / "no such folder" / "SNSTexture.png").string();
    EXPECT_THROW(share->ShareFacebook("", picture, nullptr), MyLib::ShareError);
    EXPECT_EQ(calls.size(), 1u) << "nothing is posted when the picture cannot be written";
}
