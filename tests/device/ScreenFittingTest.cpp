// Screen fitting: the narrow-screen test, orientation classification, the checker's viewports and
// events, rotate states, the safe-area helpers and components, and the resolution rate.
#include "EngineFixture.h"
#include "device/CanvasFitter.h"
#include "device/DeviceOrientationChecker.h"
#include "device/FakeNativeBridge.h"
#include "device/NativeUtils.h"
#include "device/ResolutionAdjustment.h"
#include "device/SafeArea.h"
#include "device/ScreenExtensions.h"
#include "engine/app/Application.h"
#include "engine/app/DeviceProfile.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/gui/RectTransform.h"
#include "persistence/LocalCacheManager.h"
#include "persistence/TavikStorageManager.h"

#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using Engine::DeviceOrientation;
using Engine::Screen;
using MyLib::DeviceOrientationChecker;
using MyLib::ScreenExtensions;
using MyLib::ScreenRotateState;

// A phone of the given size with optional insets (portrait form), as --device would set it.
Engine::DeviceProfile Phone(int w, int h, Engine::ScreenInsets portrait = {}, Engine::ScreenInsets landscape = {}) {
    Engine::DeviceProfile p;
    p.name = "test";
    p.width = w;
    p.height = h;
    // Insets are given as left, top, right, bottom. The landscape set is stored by itself and not
    // worked out from the portrait one, since a turned phone may have a bottom inset of another
    // size.
    p.portraitSafeArea = portrait;
    p.landscapeSafeArea = landscape;
    return p;
}

// The screen's state is static and would pass from one test to the next, so it is reset on both
// sides of each test, inside the engine's own set-up and tear-down.
class ScreenFittingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
    }
    void TearDown() override {
        Screen::Reset();
        EngineFixture::TearDown();
    }
    // The profile describes the upright phone; the flag starts it turned, so a 1080 x 2160 phone
    // then has a screen 2160 wide.
    void UsePhone(const Engine::DeviceProfile& p, bool landscape = false) { Screen::SetSimulatedDevice(&p, landscape); }
};

// ---------------------------------------------------------------- narrow screens

struct NarrowCase {
    int w, h;
    bool narrow;
};

// The longer side is divided by the shorter, so turning the phone does not change the answer. 2576
// / 1440 is about 1.789 and sits on the threshold itself; a test with >= would call it narrow. A
// width of 0 must be caught before the division, or the infinite ratio would count as narrow.
TEST(ScreenExtensionsTest, NarrowMeansLongerOverShorterStrictlyAboveTheThreshold) {
    const NarrowCase cases[] = {
        {1080, 1920, false},  // 1.7778
        {1080, 2160, true},   // 2.0
        {1440, 2576, false},  // exactly the threshold as a float: the test is strict
        {2160, 1080, true},   // either way round
        {750, 1334, false},   // the layout itself
        {540, 1170, true},
        {1536, 2048, false},
        {0, 1920, false},  // no screen yet
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenExtensions::IsNarrowScreen(c.w, c.h), c.narrow) << c.w << " x " << c.h;
}

// These phones are known by their exact pixel sizes, either way round. One pixel less fails, and
// so does 1080 x 2160, which is narrow but not on the list, so the ratio plays no part.
TEST(ScreenExtensionsTest, NotchedPhonesByActivitySize) {
    EXPECT_TRUE(ScreenExtensions::IsiPhoneX(1125, 2436));
    EXPECT_TRUE(ScreenExtensions::IsiPhoneX(1792, 828));
    EXPECT_TRUE(ScreenExtensions::IsiPhoneX(2688, 1242));
    EXPECT_FALSE(ScreenExtensions::IsiPhoneX(1080, 2160));
    EXPECT_FALSE(ScreenExtensions::IsiPhoneX(1125, 2435));
}

// ---------------------------------------------------------------- orientation classification

struct ClassifyCase {
    // One call to the classifier: what the sensor reports, the screen size passed in, and the
    // orientation and size the checker remembers from before.
    const char* what;
    DeviceOrientation reported;
    int w, h;
    DeviceOrientation stored;
    int storedW, storedH;
    DeviceOrientation expected;
};

TEST_F(ScreenFittingTest, ClassificationFollowsTheReportedOrientationAndTheScreenShape) {
    using O = DeviceOrientation;
    // A reported portrait or landscape is believed only when the screen has that shape; otherwise
    // the shape wins, giving Portrait for tall and LandscapeLeft for wide. Face up, face down and
    // unknown say nothing about the turn, so the remembered orientation stays while the size is
    // the same. With a new size, or nothing remembered, the shape decides again.
    const ClassifyCase cases[] = {
        {"portrait, tall", O::Portrait, 1080, 1920, O::Unknown, 0, 0, O::Portrait},
        {"portrait reported on a wide screen", O::Portrait, 1920, 1080, O::Unknown, 0, 0, O::LandscapeLeft},
        {"upside down, tall", O::PortraitUpsideDown, 1080, 1920, O::Unknown, 0, 0, O::PortraitUpsideDown},
        {"upside down, wide", O::PortraitUpsideDown, 1920, 1080, O::Unknown, 0, 0, O::LandscapeLeft},
        {"landscape right, wide", O::LandscapeRight, 1920, 1080, O::Unknown, 0, 0, O::LandscapeRight},
        {"landscape right on a screen still tall", O::LandscapeRight, 1080, 1920, O::Unknown, 0, 0, O::Portrait},
        {"square counts as wide", O::LandscapeLeft, 1000, 1000, O::Unknown, 0, 0, O::LandscapeLeft},
        {"face up, same size: keeps the last", O::FaceUp, 1080, 1920, O::PortraitUpsideDown, 1080, 1920,
         O::PortraitUpsideDown},
        {"face up, size changed: by the shape", O::FaceUp, 1920, 1080, O::Portrait, 1080, 1920, O::LandscapeLeft},
        {"face down, nothing stored", O::FaceDown, 1080, 1920, O::Unknown, 1080, 1920, O::Portrait},
        {"unknown, same size", O::Unknown, 1920, 1080, O::LandscapeRight, 1920, 1080, O::LandscapeRight},
    };
    auto* checker = Engine::GameObject::Create("Checker")->AddComponent<DeviceOrientationChecker>();
    for (const auto& c : cases) {
        Screen::SetDeviceOrientation(c.reported);
        // The memory is written straight into the one checker for each case, and no frame runs in
        // between, so its own update cannot overwrite these values.
        checker->deviceOrientation = c.stored;
        checker->screenWidth = c.storedW;
        checker->screenHeight = c.storedH;
        EXPECT_EQ(checker->GetDeviceOrientation(c.w, c.h), c.expected) << c.what;
    }
}

TEST_F(ScreenFittingTest, SimpleOrientationFallsBackToTheScreenShape) {
    using MyLib::SimpleDeviceOrientation;
    // The four upright and sideways orientations map to portrait or landscape by themselves. The
    // flat ones need the screen, so FaceUp gives Portrait on this upright phone and FaceDown gives
    // Landscape on the turned one below.
    UsePhone(Phone(1080, 1920));
    EXPECT_EQ(ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation::PortraitUpsideDown),
              SimpleDeviceOrientation::Portrait);
    EXPECT_EQ(ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation::LandscapeRight),
              SimpleDeviceOrientation::Landscape);
    EXPECT_EQ(ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation::FaceUp),
              SimpleDeviceOrientation::Portrait);
    UsePhone(Phone(1080, 1920), true);
    EXPECT_EQ(ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation::FaceDown),
              SimpleDeviceOrientation::Landscape);
}

// ---------------------------------------------------------------- the checker

// A checker with two cameras and a scaler; records the first camera's viewport when each event fires.
struct CheckerRig {
    // The listeners capture this, so a rig must stay where it was made and live as long as frames
    // run with its checker. It is filled in its constructor and used as a local variable for that
    // reason.
    DeviceOrientationChecker* checker = nullptr;
    Engine::Camera* a = nullptr;
    Engine::Camera* b = nullptr;
    std::vector<std::string> order;
    std::vector<Engine::Vector4> viewportAtEvent;

    CheckerRig() {
        a = Engine::GameObject::Create("A")->AddComponent<Engine::Camera>();
        b = Engine::GameObject::Create("B")->AddComponent<Engine::Camera>();
        checker = Engine::GameObject::Create("Checker")->AddComponent<DeviceOrientationChecker>();
        checker->cameraArray = {Engine::Ref<Engine::Camera>(a), Engine::Ref<Engine::Camera>(b)};
        checker->OnChangeDeviceOrientation().AddListener([this](DeviceOrientation o) {
            order.push_back(std::string("change ") + Engine::OrientationName(o));
            // The viewport is copied while the event is being sent. Reading the camera after the
            // frame could not show whether the viewport was set before or after the listeners ran.
            viewportAtEvent.push_back(a->rect);
        });
        checker->OnChangeToDeviceOrientationPortrait().AddListener([this](DeviceOrientation) { order.push_back("portrait"); });
        checker->OnChangeToDeviceOrientationLandscape().AddListener([this](DeviceOrientation) { order.push_back("landscape"); });
    }
};

TEST_F(ScreenFittingTest, NarrowPortraitGivesEveryCameraTheViewportBeforeTheEvents) {
    UsePhone(Phone(1080, 2160));
    CheckerRig rig;
    Frames(1);
    // The general event comes before the one for the particular orientation, and one frame is
    // enough for both.
    ASSERT_EQ(rig.order, (std::vector<std::string>{"change Portrait", "portrait"}));
    EXPECT_EQ(rig.viewportAtEvent[0], DeviceOrientationChecker::kPortraitViewport);
    EXPECT_EQ(rig.b->rect, DeviceOrientationChecker::kPortraitViewport);
    // The viewport is x, y, width, height as parts of the screen. On a layout 812 high it leaves
    // 34 at the bottom and, since 34 + 734 = 768, 44 at the top.
    EXPECT_FLOAT_EQ(DeviceOrientationChecker::kPortraitViewport.y, 34.0f / 812.0f);
    EXPECT_FLOAT_EQ(DeviceOrientationChecker::kPortraitViewport.w, 734.0f / 812.0f);
}

TEST_F(ScreenFittingTest, WideScreensGetTheLandscapeViewportAndNarrowOnlyChangesCameras) {
    UsePhone(Phone(1080, 2160), true);
    CheckerRig rig;
    Frames(1);
    ASSERT_EQ(rig.order, (std::vector<std::string>{"change LandscapeLeft", "landscape"}));
    // The narrow test ignores which way the phone is turned, so this screen counts as narrow too
    // and gets the landscape viewport.
    EXPECT_EQ(rig.a->rect, DeviceOrientationChecker::kLandscapeViewport);

    Screen::Reset();
    UsePhone(Phone(1080, 1920));  // 16:9: not narrow, cameras untouched
    // A second rig with its own cameras and its own list, as the first rig's objects are still in
    // the scene with their viewports already changed.
    CheckerRig plain;
    Frames(1);
    EXPECT_EQ(plain.order, (std::vector<std::string>{"change Portrait", "portrait"}));
    // The events still fire on a screen that is not narrow; only the cameras keep the full
    // viewport.
    EXPECT_EQ(plain.a->rect, Engine::Vector4(0, 0, 1, 1));
}

TEST_F(ScreenFittingTest, EventsOnlyOnChangesAndTheScreenEventDescribesTheScreen) {
    std::vector<nlohmann::ordered_json> log;
    // Setting a listener returns the one before it, which is put back at the end. Only "screen"
    // events are kept, so others sent during these frames do not disturb the counts.
    auto previous = Engine::EventLog::SetListener([&](const nlohmann::ordered_json& e) {
        if (e["event"] == "screen") log.push_back(e);
    });
    UsePhone(Phone(1125, 2436, {0, 132, 0, 102}, {132, 0, 132, 63}));
    CheckerRig rig;
    Frames(5);
    // Two entries make one change: the general event and the portrait one. The other four frames
    // add nothing.
    EXPECT_EQ(rig.order.size(), 2u);  // the first run only
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["width"], 1125);
    EXPECT_EQ(log[0]["narrow"], true);
    EXPECT_EQ(log[0]["orientation"], "Portrait");
    // The rectangle is x, y, width, height measured from the bottom left, so y is the bottom
    // inset, 102, and the height is 2436 - 132 - 102 = 2202.
    EXPECT_EQ(log[0]["safe_area"], nlohmann::json({0.0, 102.0, 1125.0, 2202.0}));

    // The phone turns: one change, with the landscape safe area.
    ASSERT_TRUE(Screen::RotateDevice());
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1]["orientation"], "LandscapeLeft");
    EXPECT_EQ(log[1]["width"], 2436);
    // Turned, the landscape insets apply: the width is 2436 - 132 - 132 = 2172 and the height 1125
    // - 63 = 1062.
    EXPECT_EQ(log[1]["safe_area"], nlohmann::json({132.0, 63.0, 2172.0, 1062.0}));
    Frames(3);
    EXPECT_EQ(log.size(), 2u);

    // The platform measures new insets (a browser page after a resize): logged once, no new events.
    const size_t events = rig.order.size();
    // Insets from the platform replace those of the profile, so the side insets of 132 disappear
    // and only the bottom 40 is left: 1125 - 40 = 1085.
    Screen::SetPlatformSafeArea(Engine::ScreenInsets{0, 0, 0, 40});
    Frames(3);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2]["orientation"], "LandscapeLeft");
    EXPECT_EQ(log[2]["safe_area"], nlohmann::json({0.0, 40.0, 2436.0, 1085.0}));
    // The orientation is the same as before, so the listeners are not called even though the log
    // got a new entry.
    EXPECT_EQ(rig.order.size(), events);
    Engine::EventLog::SetListener(previous);
}

TEST_F(ScreenFittingTest, MatchFactorsOnNarrowScreensWithAShortMatchList) {
    UsePhone(Phone(1080, 2160));
    auto* go = Engine::GameObject::Create("Canvases");
    auto* s1 = Engine::GameObject::Create("S1")->AddComponent<Engine::CanvasScaler>();
    auto* s2 = Engine::GameObject::Create("S2")->AddComponent<Engine::CanvasScaler>();
    auto* s3 = Engine::GameObject::Create("S3")->AddComponent<Engine::CanvasScaler>();
    auto* checker = go->AddComponent<DeviceOrientationChecker>();
    checker->canvasScalerArray = {Engine::Ref<Engine::CanvasScaler>(s1), Engine::Ref<Engine::CanvasScaler>(s2),
                                  Engine::Ref<Engine::CanvasScaler>(s3)};
    // The two lists are matched by position. A negative entry and a missing one both mean the
    // built-in factor, 23/28, so the third scaler must be handled without reading past the end of
    // this list.
    checker->autoMatchArray = {0.25f, -1.0f};  // one entry short
    Frames(1);
    EXPECT_FLOAT_EQ(s1->matchWidthOrHeight, 0.25f);
    EXPECT_FLOAT_EQ(s2->matchWidthOrHeight, 23.0f / 28.0f);
    EXPECT_FLOAT_EQ(s3->matchWidthOrHeight, 23.0f / 28.0f);

    // CanvasFitter: width on a narrow screen, untouched elsewhere.
    auto* fitted = Engine::GameObject::Create("Fitted")->AddComponent<Engine::CanvasScaler>();
    // Starts at 1 so that the 0 expected below can only come from the fitter.
    fitted->matchWidthOrHeight = 1;
    auto* fitterObject = Engine::GameObject::Create("Fitter");
    // The object is inactive while the fitter is added, so its scaler is set before it first runs.
    // Switching the object on then applies the factor at once, with no frame needed.
    fitterObject->SetActive(false);
    fitterObject->AddComponent<MyLib::CanvasFitter>()->canvasScaler = Engine::Ref<Engine::CanvasScaler>(fitted);
    fitterObject->SetActive(true);
    EXPECT_FLOAT_EQ(fitted->matchWidthOrHeight, 0.0f);
}

TEST_F(ScreenFittingTest, ABridgeFailureInTheFrameStepIsLoggedNotThrown) {
    auto fake = std::make_shared<MyLib::FakeNativeBridge>();
    // The bridge is shared by the whole process; the one in use before is returned here and put
    // back at the end.
    auto previous = MyLib::NativeUtils::SetBridge(fake);
    UsePhone(Phone(1080, 1920));
    fake->device.widthPixels = 1920;  // the activity disagrees with the screen: it is asked to match
    fake->device.heightPixels = 1080;
    std::vector<std::string> forced;
    fake->onActivityCall = [&](const std::string& m) { forced.push_back(m); };
    Engine::GameObject::Create("Checker")->AddComponent<DeviceOrientationChecker>();
    Frames(1);
    EXPECT_EQ(forced, (std::vector<std::string>{"forceOrientationLandscape"}));
    // Capturing starts after the first frame, so only what the failing call causes is counted.
    Engine::LogCapture log;
    fake->FailOn("getWidthPixels");
    // Twenty frames at 60 a second last a third of a second, enough for one check at a quarter of
    // a second but not for a second one. The single warning therefore also shows that the check
    // does not run on each frame.
    EXPECT_NO_THROW(Frames(20));  // the activity is checked four times a second: once in these frames
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    MyLib::NativeUtils::SetBridge(previous);
}

// ---------------------------------------------------------------- rotate states

TEST_F(ScreenFittingTest, LandscapeOnlyTurnsAPortraitScreenNowAndAutoRotatesOneFrameLater) {
    UsePhone(Phone(1080, 1920));
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<MyLib::SafeArea>();
    ScreenExtensions::ChangeScreenRotateState(owner, ScreenRotateState::LandscapeOnly);
    // The forced orientation and the allowed directions are set during the call itself, before any
    // frame has run.
    EXPECT_EQ(Screen::orientation(), Engine::ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(Screen::autorotateToPortrait());
    EXPECT_TRUE(Screen::autorotateToLandscapeRight());
    Frames(1);
    EXPECT_EQ(Screen::currentOrientation(), DeviceOrientation::LandscapeLeft);
    // The screen turns with the next frame, and its width and height swap with it.
    EXPECT_EQ(Screen::width(), 1920);
    Frames(1);
    // Auto-rotation may return only after the turn has happened. Had it come in the same step, the
    // forced orientation would be gone before the screen used it.
    EXPECT_EQ(Screen::orientation(), Engine::ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::currentOrientation(), DeviceOrientation::LandscapeLeft);  // the device is upright: not allowed
}

TEST_F(ScreenFittingTest, PortraitOnlyTurnsALandscapeScreenBackAndLeavesAPortraitOneAlone) {
    UsePhone(Phone(1080, 1920), true);
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<MyLib::SafeArea>();
    ScreenExtensions::ChangeScreenRotateState(owner, ScreenRotateState::PortraitOnly);
    EXPECT_EQ(Screen::orientation(), Engine::ScreenOrientation::Portrait);
    Frames(2);
    EXPECT_EQ(Screen::currentOrientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), Engine::ScreenOrientation::AutoRotation);
    ScreenExtensions::ChangeScreenRotateState(owner, ScreenRotateState::PortraitOnly);
    // The screen is already upright, so no orientation is forced and auto-rotation stays on
    // without a frame in between.
    EXPECT_EQ(Screen::orientation(), Engine::ScreenOrientation::AutoRotation);  // nothing to turn
    // 7 is passed as a state the function does not know. The directions allowed by the
    // PortraitOnly call before it must stand.
    ScreenExtensions::ChangeScreenRotateState(owner, static_cast<ScreenRotateState>(7));
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft());  // an unknown state changes nothing
}

// ---------------------------------------------------------------- safe area

TEST_F(ScreenFittingTest, SafeAreaHelpersOnANotchedPhone) {
    UsePhone(Phone(1125, 2436, {0, 132, 0, 102}));
    EXPECT_TRUE(ScreenExtensions::HasSafeArea());
    // The inset is scaled by the height of the safe area, 2202, not by the full 2436, and then cut
    // to a whole number: 68.1 gives 68 here and 52.6 gives 52 for the bottom.
    EXPECT_EQ(ScreenExtensions::GetSafeAreaTop(), 68);     // 132 / 2202 × 1136
    EXPECT_EQ(ScreenExtensions::GetSafeAreaBottom(), 52);  // 102 / 2202 × 1136
    auto* go = Engine::GameObject::Create("Panel");
    auto* rect = go->AddComponent<Engine::RectTransform>();
    go->AddComponent<MyLib::SafeArea>();
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.0f);
    // The panel's anchors are parts of the full screen height: its lower edge is at 102 and its
    // upper edge at 2436 - 132 = 2304.
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 102.0f / 2436.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 2304.0f / 2436.0f);

    UsePhone(Phone(1080, 1920));
    EXPECT_FALSE(ScreenExtensions::HasSafeArea());
    EXPECT_EQ(ScreenExtensions::GetSafeAreaTop(), 0);
}

TEST_F(ScreenFittingTest, ASafeAreaWithNoHeightGivesZeroBands) {
    // Insets of 2000 at both ends are more than the 1920 of the screen, so the height is held at 0
    // instead of going negative. The band helpers divide by that height and must give 0 in this
    // case.
    Screen::SetPlatformSafeArea(Engine::ScreenInsets{0, 2000, 0, 2000});  // the platform reports nonsense
    UsePhone(Phone(1080, 1920));
    EXPECT_EQ(Screen::safeArea().height, 0.0f);
    EXPECT_EQ(ScreenExtensions::GetSafeAreaTop(), 0);
    EXPECT_EQ(ScreenExtensions::GetSafeAreaBottom(), 0);
}

TEST_F(ScreenFittingTest, TurnedAndUpsideDownFormsMirrorTheStoredInsets) {
    // The left and right insets differ, 132 and 120, so that a missing swap would show.
    const auto p = Phone(1125, 2436, {0, 132, 0, 102}, {132, 0, 120, 63});
    EXPECT_EQ(p.SafeAreaFor(DeviceOrientation::PortraitUpsideDown), (Engine::ScreenInsets{0, 102, 0, 132}));
    // Turning to the other side swaps left and right, but the bottom inset stays at the bottom.
    EXPECT_EQ(p.SafeAreaFor(DeviceOrientation::LandscapeRight), (Engine::ScreenInsets{120, 0, 132, 63}));
}

// ---------------------------------------------------------------- resolution

class ResolutionTest : public ScreenFittingTest {
protected:
    void SetUp() override {
        ScreenFittingTest::SetUp();
        // The process number in the folder's name keeps test programs running at the same time out
        // of each other's saved data.
        dataDir = std::filesystem::temp_directory_path() / ("stretchcar-res-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir);
        // The storage, the cache and the loaded flag live as long as the process. They are cleared
        // after the path has changed, so that each test starts with no saved rate and no
        // remembered screen size.
        Tavik::TavikStorageManager::Reset();
        Tavik::LocalCacheManager::Clear();
        MyLib::ResolutionAdjustment::isLoadedRate = false;
        MyLib::ResolutionAdjustment::lowersWithinRun = false;  // the desktop's way unless a test asks
    }
    void TearDown() override {
        Tavik::TavikStorageManager::Reset();
        Tavik::LocalCacheManager::Clear();
        MyLib::ResolutionAdjustment::isLoadedRate = false;
        MyLib::ResolutionAdjustment::lowersWithinRun = false;
        std::error_code ec;
        // The form with an error code does not throw, so a folder that cannot be removed does not
        // stop the rest of the tear-down.
        std::filesystem::remove_all(dataDir, ec);
        ScreenFittingTest::TearDown();
    }
    std::filesystem::path dataDir;
};

// A single hitch, such as a load, must not lower the picture, which is why the median is used and
// not the mean. With 44 frames of 0.2 s among 90 the mean is about 0.106 s, yet the middle of the
// sorted list is still 1/60 s. No samples at all count as not slow.
TEST_F(ResolutionTest, TheMedianFrameTimeDecides) {
    using R = MyLib::ResolutionAdjustment;
    EXPECT_TRUE(R::IsTooSlow(std::vector<float>(90, 0.025f)));   // 40 fps
    EXPECT_FALSE(R::IsTooSlow(std::vector<float>(90, 0.02f)));   // exactly 50 fps is not slow
    std::vector<float> spiky(90, 1.0f / 60.0f);
    for (int i = 0; i < 44; ++i) spiky[i] = 0.2f;  // 44 slow frames of 90: the median stays fast
    EXPECT_FALSE(R::IsTooSlow(spiky));
    EXPECT_FALSE(R::IsTooSlow({}));
}

TEST_F(ResolutionTest, AStoredRateThatIsNotAUsableFactorCountsAsOne) {
    using Tavik::TavikStorageFilename;
    using Tavik::TavikStorageManager;
    EXPECT_FLOAT_EQ(MyLib::ResolutionAdjustment::SavedRate(), 1.0f);  // absent
    // A usable rate is above 0 and at most 1. Zero would leave no picture, and more than 1 would
    // ask for a size above the full one.
    for (float bad : {0.0f, -0.5f, 1.5f}) {
        TavikStorageManager::Save<float>(TavikStorageFilename::Settings_Data, "SavedRate", bad);
        EXPECT_FLOAT_EQ(MyLib::ResolutionAdjustment::SavedRate(), 1.0f) << bad;
    }
    // A value of another type under the same key is treated like a missing one and gives 1.
    TavikStorageManager::Save<std::string>(TavikStorageFilename::Settings_Data, "SavedRate", "fast");
    EXPECT_FLOAT_EQ(MyLib::ResolutionAdjustment::SavedRate(), 1.0f);
    TavikStorageManager::Save<float>(TavikStorageFilename::Settings_Data, "SavedRate", 0.64f);
    EXPECT_FLOAT_EQ(MyLib::ResolutionAdjustment::SavedRate(), 0.64f);
}

TEST_F(ResolutionTest, ASlowRunDropsTo80PercentOnDestroyAndSlowMotionIsNotSlowness) {
    UsePhone(Phone(1080, 1920));
    auto* go = Engine::GameObject::Create("Resolution");
    auto* adjust = go->AddComponent<MyLib::ResolutionAdjustment>();
    // 2 s of wait plus 90 frames at 40 fps, with the game in slow motion all along.
    Engine::Time::setTimeScale(0.1f);
    // 80 frames of 0.025 s make the 2 s wait, and 95 leave five to spare over the 90 measured. At
    // a time scale of 0.1 the game's own clock moves less than half a second in all this, so both
    // the wait and the measuring must use unscaled time.
    Frames(80 + 95, 0.025);
    // During the run only this flag is set; the size changes when the object is destroyed.
    EXPECT_TRUE(adjust->downResolution);
    Engine::World::DestroyImmediate(go);
    Frames(1);
    // 0.8 of each side: 1080 becomes 864 and 1920 becomes 1536.
    EXPECT_EQ(Screen::width(), 864);
    EXPECT_EQ(Screen::height(), 1536);
    EXPECT_FLOAT_EQ(MyLib::ResolutionAdjustment::SavedRate(), 0.8f);

    // A fast run with slow motion does not count as slow.
    Tavik::LocalCacheManager::Clear();
    auto* fast = Engine::GameObject::Create("Fast")->AddComponent<MyLib::ResolutionAdjustment>();
    // At 60 frames a second the wait takes 120 frames. The time scale is still 0.1 here, and the
    // frames are judged by their real length.
    Frames(120 + 92);
    EXPECT_FALSE(fast->downResolution);
}

TEST_F(ResolutionTest, NeverBelowHalfTheFirstSeenSize) {
    UsePhone(Phone(1080, 1920));
    // Half of the first seen size is kept in the cache under these keys. A rate of 0.3 would give
    // 324 x 576, so both sides are held at these values.
    Tavik::LocalCacheManager::Save<int>("DefaultScreenHalfWidth", 540);
    Tavik::LocalCacheManager::Save<int>("DefaultScreenHalfHeight", 960);
    MyLib::ResolutionAdjustment::ChangeResolution(0.3f);
    Frames(1);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST_F(ResolutionTest, StepsTakeTheMeasuredRateToAFullOneCountingPixels) {
    struct Case {
        float frameTime;
        int steps;
    };
    // Each step takes 0.8 of a side and so 0.64 of the pixels, and the frame rate is taken to rise
    // as the pixels fall. From 33 fps one step gives about 52, which is short, and two give about
    // 81. From 5 fps even four steps reach only about 30, so the count is capped there. Zero and
    // infinity give no usable rate and fall back to one step.
    const Case cases[] = {
        {1.0f / 60.0f, 1},  // asked only when slow: one step at least
        {0.025f, 1},        // 40 fps: 0.8 of a side gives 0.64 of the pixels, 62 fps
        {0.03f, 2},         // 33 fps: 0.64 of a side
        {1.0f / 17.6f, 3},  // a busy stage in software WebGL: 0.512
        {0.2f, 4},          // 5 fps: as far as the floor can be from anywhere
        {0.0f, 1},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(MyLib::ResolutionAdjustment::StepsFor(c.frameTime), c.steps) << c.frameTime;
}

// In the browser a slow measurement lowers the size at once, measures on, and stops at the floor.
TEST_F(ResolutionTest, WithinARunASlowMeasurementLowersAtOnceAndMeasuringGoesOn) {
    using R = MyLib::ResolutionAdjustment;
    R::lowersWithinRun = true;
    UsePhone(Phone(1080, 1920));
    auto* go = Engine::GameObject::Create("Resolution");
    auto* adjust = go->AddComponent<R>();
    Frames(120 + 92);  // the 2 s wait and a measurement on a fast title
    EXPECT_EQ(Screen::width(), 1080);
    // A fast measurement stores nothing, so the key itself is missing and not merely set to 1.
    EXPECT_FALSE(Tavik::TavikStorageManager::Exists(Tavik::TavikStorageFilename::Settings_Data, "SavedRate"));

    // The frames again cover 2 s and then a full set of 90, so the slow stage is judged on its own
    // frames and not mixed with the fast ones before it.
    Frames(80 + 92, 0.025);  // a stage at 40 fps: one step, at once
    EXPECT_EQ(Screen::width(), 864);
    EXPECT_EQ(Screen::height(), 1536);
    EXPECT_FLOAT_EQ(R::SavedRate(), 0.8f);
    // The lowering has already been done, so nothing is left waiting for the object's end.
    EXPECT_FALSE(adjust->downResolution);

    // 20 fps divided by 0.64 three times is about 76, so three steps are asked for, 0.512 of a
    // side. That would make the width 442, and the floor holds it at 540.
    Frames(40 + 92, 0.05);  // still slow at 20 fps: three steps, held at half the first size
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // The stored rate is the product of the steps, about 0.41, and not the 0.5 that the floor
    // leaves on the screen.
    EXPECT_NEAR(R::SavedRate(), 0.8f * 0.512f, 1e-5f);

    Frames(40 + 92, 0.05);  // at the floor: nothing more is lowered or stored
    EXPECT_NEAR(R::SavedRate(), 0.8f * 0.512f, 1e-5f);
    // Destroying the object is what lowers the size in the other mode; here it must not lower it a
    // second time.
    Engine::World::DestroyImmediate(go);
    Frames(1);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_NEAR(R::SavedRate(), 0.8f * 0.512f, 1e-5f);
}

// The player's full-resolution switch: the screen goes back to its full size at once, the stored rate
// to 1, and a slow run no longer lowers it; switched back off, a slow run lowers it again.
TEST_F(ResolutionTest, ThePlayerCanKeepTheFullResolution) {
    using R = MyLib::ResolutionAdjustment;
    UsePhone(Phone(1080, 1920));
    // One whole slow run: the wait, the measurement, and the destroy that applies the result, with
    // a frame after it for the new size to take effect.
    auto slowRun = [this] {
        auto* go = Engine::GameObject::Create("Resolution");
        go->AddComponent<R>();
        Frames(80 + 95, 0.025);
        Engine::World::DestroyImmediate(go);
        Frames(1);
    };
    slowRun();
    ASSERT_EQ(Screen::width(), 864);
    ASSERT_FLOAT_EQ(R::SavedRate(), 0.8f);
    EXPECT_FALSE(R::KeepsFullResolution());

    // The switch undoes the earlier lowering without waiting for a run to end, and sets the stored
    // rate back so that it is not applied again later.
    R::SetKeepFullResolution(true);
    Frames(1);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(R::SavedRate(), 1.0f);
    EXPECT_TRUE(R::KeepsFullResolution());
    slowRun();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FLOAT_EQ(R::SavedRate(), 1.0f);

    R::SetKeepFullResolution(false);
    Frames(1);
    // Switching off only allows lowering again; it does not bring back the earlier 0.8.
    EXPECT_EQ(Screen::width(), 1080);  // nothing changes at once
    slowRun();
    EXPECT_EQ(Screen::width(), 864);
    // The rate is 0.8 and not 0.64, because this run started again from the full size and a rate
    // of 1.
    EXPECT_FLOAT_EQ(R::SavedRate(), 0.8f);
}

// ---------------------------------------------------------------- profiles

TEST(DeviceProfilesTest, TheShippedProfilesLoadWithBothForms) {
    std::string error;
    Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    const auto profiles = Engine::DeviceProfiles::Load(error);
    ASSERT_TRUE(profiles) << error;
    for (const char* name : {"phone-16x9", "phone-18x9", "notch-1125x2436", "notch-828x1792", "phone-1440x2576",
                             "tablet-1536x2048"}) {
        // Starts at the opposite of the expected value, so the check below shows that Find writes
        // it and does not merely leave it alone.
        bool landscape = true;
        EXPECT_TRUE(Engine::DeviceProfiles::Find(*profiles, name, landscape)) << name;
        EXPECT_FALSE(landscape);
        // Profiles are listed upright only; the ending on the name asks for the same phone turned
        // and is reported through the flag.
        EXPECT_TRUE(Engine::DeviceProfiles::Find(*profiles, std::string(name) + "-landscape", landscape)) << name;
        EXPECT_TRUE(landscape);
    }
    bool landscape = false;
    const auto* notch = Engine::DeviceProfiles::Find(*profiles, "notch-1125x2436", landscape);
    ASSERT_TRUE(notch);
    EXPECT_GT(notch->notchHeight, 0);
    EXPECT_TRUE(notch->homeIndicator);
    EXPECT_GT(notch->portraitSafeArea.top, 0);
}

TEST(DeviceProfilesTest, AFaultNamesTheFileTheProfileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each entry has one fault and the part of the message that must name it. Limits are checked
    // as well as missing fields: a top and a bottom inset of 10 on a height of 20 leave nothing
    // between them. Unknown fields are refused, so a misspelt one is not silently ignored.
    const Case cases[] = {
        {R"({"devices": [{"name": "a", "width": 0, "height": 10}]})", R"(devices[0] ("a"): field "width")"},
        {R"({"devices": [{"name": "a", "width": 10}]})", R"(field "height" is missing)"},
        {R"({"devices": [{"width": 10, "height": 20}]})", R"(devices[0]: field "name")"},
        {R"({"devices": [{"name": "a", "width": 20, "height": 10}]})", R"(field "width": the profile is held upright)"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20, "density": "x"}]})", R"(field "density")"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20, "notch": {"width": 4}}]})", R"(field "notch.height")"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20, "portrait": {"safeArea": {"top": -1}}}]})",
         R"(field "portrait.safeArea.top")"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20, "portrait": {"safeArea": {"top": 10, "bottom": 10}}}]})",
         R"(leave no safe area)"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20, "colour": 1}]})", R"(field "colour": unknown)"},
        {R"({"devices": [{"name": "a", "width": 10, "height": 20}, {"name": "a", "width": 10, "height": 20}]})",
         R"(devices[1] ("a"): field "name": used by another)"},
        {R"({"phones": []})", R"(field "devices")"},
        {R"({"devices": [)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Engine::DeviceProfiles::Parse(c.json, "Devices.json", error)) << c.json;
        // Finding the text at position 0 means the message starts with the file name that was
        // passed in; the fragment below may stand anywhere after it.
        EXPECT_EQ(error.rfind("Devices.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
