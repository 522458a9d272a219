/*
 * Drives the static NativeUtils calls through an installed bridge and checks what reaches the
 * device behind it. The fixture tests install a recording fake, set its OS level or metrics, make
 * a call and then read back the vibrations, the bridge calls and the references still held. The
 * last tests use the desktop bridge, once installed in the same way and otherwise through its
 * static mappings from a vibration to a rumble or a pulse pattern. The installed bridge is shared
 * state, so SetBridge hands back the one it replaced for restoring later.
 */
#include "device/DesktopNativeBridge.h"
#include "device/FakeNativeBridge.h"
#include "device/NativeUtils.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using MyLib::FakeNativeBridge;
using MyLib::NativeUtils;
using MyLib::VibrationType;
using Vibration = FakeNativeBridge::Vibration;
using Kind = FakeNativeBridge::Vibration::Kind;

// Installs a fake phone of the given OS level for one test and puts the previous bridge back after.
class NativeUtilsTest : public testing::Test {
protected:
    // The OS level is set before the fake is built, and the bridge that was installed until now is
    // kept in previous.
    void Use(int sdkInt) {
        FakeNativeBridge::Device device;
        device.sdkInt = sdkInt;
        fake = std::make_shared<FakeNativeBridge>(device);
        previous = NativeUtils::SetBridge(fake);
    }
    void SetUp() override { Use(34); }
    void TearDown() override { NativeUtils::SetBridge(previous); }

    // Owned jointly with NativeUtils while installed, so a test can change the device or read the
    // recordings between calls.
    std::shared_ptr<FakeNativeBridge> fake;
    std::shared_ptr<MyLib::NativeBridge> previous;
};

// Fields that a kind doesn't use hold fillers: effect -1 for the timed kinds, and length and
// amplitude 0 for predefined effects.
struct VibrationCase {
    int sdkInt;
    VibrationType type;
    Vibration expected;
};

TEST_F(NativeUtilsTest, EachPatternPlaysWhatItsOsLevelOffers) {
    // The rows sit on both sides of each boundary, 29 against 28 and 26 against 25. The same type
    // can change form between levels: DoubleStrong is a predefined effect on 30 but a plain 80 ms
    // call on 24.
    const VibrationCase cases[] = {
        // Predefined effects from API 29 on; the two long patterns are always one-shots.
        {30, VibrationType::Once, {Kind::Predefined, FakeNativeBridge::EFFECT_CLICK, 0, 0}},
        {30, VibrationType::OnceStrong, {Kind::Predefined, FakeNativeBridge::EFFECT_HEAVY_CLICK, 0, 0}},
        {30, VibrationType::OnceWeak, {Kind::Predefined, FakeNativeBridge::EFFECT_TICK, 0, 0}},
        {30, VibrationType::DoubleStrong, {Kind::Predefined, FakeNativeBridge::EFFECT_DOUBLE_CLICK, 0, 0}},
        {30, VibrationType::DoubleWeak, {Kind::OneShot, -1, 100, FakeNativeBridge::DEFAULT_AMPLITUDE}},
        {30, VibrationType::Triple, {Kind::OneShot, -1, 200, FakeNativeBridge::DEFAULT_AMPLITUDE}},
        {29, VibrationType::Once, {Kind::Predefined, FakeNativeBridge::EFFECT_CLICK, 0, 0}},
        // API 26 to 28: every pattern a one-shot of its length at the default amplitude.
        {28, VibrationType::Once, {Kind::OneShot, -1, 20, FakeNativeBridge::DEFAULT_AMPLITUDE}},
        {27, VibrationType::OnceWeak, {Kind::OneShot, -1, 10, FakeNativeBridge::DEFAULT_AMPLITUDE}},
        {26, VibrationType::OnceStrong, {Kind::OneShot, -1, 50, FakeNativeBridge::DEFAULT_AMPLITUDE}},
        // Below 26: the legacy call with the length.
        {25, VibrationType::Once, {Kind::Legacy, -1, 20, 0}},
        {24, VibrationType::DoubleStrong, {Kind::Legacy, -1, 80, 0}},
    };
    for (const VibrationCase& c : cases) {
        // Put the earlier bridge back first. Otherwise Use would save the last round's fake as
        // previous, and TearDown would restore that instead.
        NativeUtils::SetBridge(previous);
        Use(c.sdkInt);
        NativeUtils::PlayVibration(c.type);
        // An assertion that stops the test, because the next line reads element 0.
        ASSERT_EQ(fake->vibrations().size(), 1u) << "API " << c.sdkInt << " type " << int(c.type);
        EXPECT_EQ(fake->vibrations()[0], c.expected) << "API " << c.sdkInt << " type " << int(c.type);
        EXPECT_EQ(fake->liveReferences(), 0u) << "API " << c.sdkInt << " type " << int(c.type);
    }
}

TEST_F(NativeUtilsTest, PredefinedEffectTakesElevenBridgeCallsAndReleasesNewestFirst) {
    Use(30);
    NativeUtils::PlayVibrationOnce();
    // The exact count is part of the check, so one more lookup or an extra API-level read fails
    // the test.
    EXPECT_EQ(fake->bridgeCalls(), 11);
    // The operation's own references go back in reverse order: effect, effect class, vibrator,
    // activity, player class (the API-level reads release theirs on the spot). References are
    // numbered in the order taken: 1 player class, 2 activity, 3 vibrator, 4 version class,
    // 5 effect class, 6 version class, 7 effect.
    std::vector<std::string> releases;
    for (const std::string& c : fake->calls())
        if (c.rfind("Release ", 0) == 0) releases.push_back(c);
    // Guards the iterator arithmetic below: end() - 5 is only valid with at least five entries.
    ASSERT_GE(releases.size(), 5u);
    // The two version class references, #4 and #6, are released earlier, as soon as each level is
    // read, so the last five releases are those held for the whole operation.
    const std::vector<std::string> last(releases.end() - 5, releases.end());
    EXPECT_EQ(last, (std::vector<std::string>{"Release #7", "Release #5", "Release #3", "Release #2", "Release #1"}));
}

TEST_F(NativeUtilsTest, NoneAndUnknownTypesMakeNoBridgeCall) {
    NativeUtils::PlayVibration(VibrationType::None);
    NativeUtils::PlayVibration(static_cast<VibrationType>(7));
    NativeUtils::PlayVibration(static_cast<VibrationType>(-1));
    // No call at all, so the type is turned away before even the API level is read.
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(NativeUtilsTest, AFailureOnThePhoneReachesTheCallerWithEveryReferenceReleased) {
    // The failures strike at different stages, from reading SDK_INT to the final vibrate, so a
    // different set of references is held each time. The same fake serves all rounds, so the check
    // for no vibrations covers the earlier ones too.
    for (const char* member : {"vibrate", "getSystemService", "createPredefined", "EFFECT_CLICK", "SDK_INT"}) {
        fake->FailOn(member);
        EXPECT_THROW(NativeUtils::PlayVibrationOnce(), MyLib::NativeBridgeError) << member;
        EXPECT_EQ(fake->liveReferences(), 0u) << member;
        EXPECT_TRUE(fake->vibrations().empty()) << member;
    }
    fake->FailOn("getWidthPixels");
    EXPECT_THROW(NativeUtils::getWidth(), MyLib::NativeBridgeError);
    EXPECT_EQ(fake->liveReferences(), 0u);
}

TEST_F(NativeUtilsTest, ScreenMetricsAreTruncatedTowardZero) {
    struct Case {
        float reported;
        int expected;
    };
    // Truncation differs from floor for negatives: -3.7 gives -3, not -4. NaN becomes 0 and 1e20
    // stops at the largest int; a bare C++ cast of either would be undefined behaviour.
    for (const Case& c : {Case{1079.9f, 1079}, Case{1080.0f, 1080}, Case{0.99f, 0}, Case{-3.7f, -3},
                          Case{std::nanf(""), 0}, Case{1e20f, std::numeric_limits<int>::max()}}) {
        fake->device.widthPixels = c.reported;
        fake->device.heightPixels = c.reported;
        fake->device.pointWidth = c.reported;
        EXPECT_EQ(NativeUtils::getWidth(), c.expected) << c.reported;
        EXPECT_EQ(NativeUtils::getHeight(), c.expected) << c.reported;
        EXPECT_EQ(NativeUtils::getPointWidth(), c.expected) << c.reported;
    }
    EXPECT_EQ(fake->liveReferences(), 0u);
}

TEST_F(NativeUtilsTest, DeviceCallsReachTheActivity) {
    fake->device.elapsedRealtime = 12345678;
    // Milliseconds become whole seconds by dropping the remainder: 12345678 gives 12345.
    EXPECT_EQ(NativeUtils::systemClockTime(), 12345);
    fake->device.sdkInt = 31;
    EXPECT_EQ(NativeUtils::androidOSVersion(), 31);
    Engine::LogCapture log;
    EXPECT_EQ(NativeUtils::getAndroidApiLevel(), 31);
    EXPECT_TRUE(log.Contains("31"));
    std::vector<std::string> orientation;
    // The callback holds a reference to the local vector, so no activity call may follow once this
    // test body has ended.
    fake->onActivityCall = [&orientation](const std::string& m) { orientation.push_back(m); };
    NativeUtils::forceOrientationPortrait();
    NativeUtils::forceOrientationLandscape();
    EXPECT_EQ(orientation, (std::vector<std::string>{"forceOrientationPortrait", "forceOrientationLandscape"}));
    EXPECT_EQ(fake->liveReferences(), 0u);
}

TEST(DesktopNativeBridgeTest, ActsAsACurrentPhoneAndLogsVibrationWithoutAPad) {
    auto desktop = std::make_shared<MyLib::DesktopNativeBridge>();
    // The half pixel shows that the desktop's metrics are truncated as well: 720.5 reads as 720
    // below.
    desktop->SetScreenSource([] { return std::pair{720.5f, 1280.0f}; });
    auto previous = NativeUtils::SetBridge(desktop);
    Engine::LogCapture log;
    Engine::Log::SetVerbose(true);
    // At API level 34 Once is a predefined effect and is logged by name, while Triple is a
    // one-shot and is logged by its length.
    NativeUtils::PlayVibrationOnce();
    NativeUtils::PlayVibrationTriple();
    Engine::Log::SetVerbose(false);
    EXPECT_TRUE(log.Contains("vibration: click"));
    EXPECT_TRUE(log.Contains("vibration: 200 ms"));
    EXPECT_EQ(NativeUtils::androidOSVersion(), 34);
    EXPECT_EQ(NativeUtils::getWidth(), 720);
    EXPECT_EQ(NativeUtils::getHeight(), 1280);
    EXPECT_GT(NativeUtils::systemClockTime(), 0);
    // This test has no fixture, so it restores the bridge itself.
    NativeUtils::SetBridge(previous);
}

TEST(DesktopNativeBridgeTest, StrongerPatternsRumbleHarder) {
    using MyLib::DesktopNativeBridge;
    // Only the order of strengths is checked, so the values may be tuned as long as tick stays
    // below click and click below heavy click.
    const auto tick = DesktopNativeBridge::RumbleFor({Kind::Predefined, FakeNativeBridge::EFFECT_TICK, 0, 0});
    const auto click = DesktopNativeBridge::RumbleFor({Kind::Predefined, FakeNativeBridge::EFFECT_CLICK, 0, 0});
    const auto heavy = DesktopNativeBridge::RumbleFor({Kind::Predefined, FakeNativeBridge::EFFECT_HEAVY_CLICK, 0, 0});
    EXPECT_LT(tick.high, click.high);
    EXPECT_LT(click.high, heavy.high);
    EXPECT_EQ(DesktopNativeBridge::RumbleFor({Kind::OneShot, -1, 200, -1}).milliseconds, 200u);
    // A request of 1000000 ms is capped at 2000 ms.
    EXPECT_EQ(DesktopNativeBridge::RumbleFor({Kind::Legacy, -1, 1000000, 0}).milliseconds, 2000u);
}

TEST(DesktopNativeBridgeTest, DeviceVibratorPatternsLastAsLongAsTheRumble) {
    using MyLib::DesktopNativeBridge;
    using Pattern = std::vector<uint32_t>;
    // Pattern entries alternate between on and off times, starting with on. The double click is
    // therefore 30 ms on, 30 off and 30 on, and a single entry is one pulse.
    const struct {
        FakeNativeBridge::Vibration vibration;
        Pattern pattern;
    } cases[] = {
        {{Kind::Predefined, FakeNativeBridge::EFFECT_TICK, 0, 0}, {25}},
        {{Kind::Predefined, FakeNativeBridge::EFFECT_HEAVY_CLICK, 0, 0}, {60}},
        {{Kind::Predefined, FakeNativeBridge::EFFECT_DOUBLE_CLICK, 0, 0}, {30, 30, 30}},  // two pulses
        {{Kind::OneShot, -1, 200, -1}, {200}},
        {{Kind::Legacy, -1, 0, 0}, {25}},              // never too short to feel
        {{Kind::Legacy, -1, 1000000, 0}, {2000}},      // never minutes long
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopNativeBridge::PatternFor(c.vibration), c.pattern) << c.vibration.milliseconds;
}

}  // namespace
