/*
 * Plays game sounds through the real managers against a fake phone, and checks which sources
 * exist, which vibrations were sent and when. A call on the game's sound manager shows up in up to
 * three places: the sources held by the application's sound manager, the phone's vibration list,
 * and the event lines gathered by the listener. The tests clear neither the phone's list nor the
 * events, so checks for silence compare a count taken before with one taken after.
 */
#include "feedback/GameSoundManager.h"

#include "FeedbackFixture.h"
#include "device/FakeNativeBridge.h"
#include "device/NativeUtils.h"
#include "engine/app/EventLog.h"
#include "feedback/AnimationEventReceiver.h"
#include "feedback/PlaySE.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using MyLib::FakeNativeBridge;
using MyLib::SoundManager;
using MyLib::VibrationManager;
using Project::Game::GameSe;
using Project::Game::GameSoundManager;

// The application-wide managers, the game scene's sound manager, a fake phone (API 34) and the event
// log, read through its listener.
class GameSoundTest : public FeedbackTesting::FeedbackFixture {
protected:
    // The base runs first because it resets the engine and creates the scene in which Start places
    // its objects. The listener goes in before Start, so events logged while the managers are
    // created are gathered too.
    void SetUp() override {
        FeedbackFixture::SetUp();
        Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
        phone = std::make_shared<FakeNativeBridge>();
        previousBridge = MyLib::NativeUtils::SetBridge(phone);
        previousListener = Engine::EventLog::SetListener([this](const nlohmann::ordered_json& line) {
            events.push_back(line);
        });
        Start();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be gone before the fixture is
        // destroyed. The earlier bridge and listener are put back for whatever test runs next.
        Engine::EventLog::SetListener(previousListener);
        MyLib::NativeUtils::SetBridge(previousBridge);
        FeedbackFixture::TearDown();
    }
    // Kept apart from SetUp so that a test can call it again after Restart. Restart resets the
    // world that holds these objects, so the three pointers must not be used until this has run
    // again.
    void Start() {
        auto* app = Engine::GameObject::Create("DontDestroyObject");
        sound = app->AddComponent<SoundManager>();
        vibration = app->AddComponent<VibrationManager>();
        game = Engine::GameObject::Create("GameContainer")->AddComponent<GameSoundManager>();
    }
    // Gives one field of each event with this name, in the order logged since SetUp. Each gathered
    // line needs an "event" key, and the matching ones need the field as a string.
    std::vector<std::string> Events(const std::string& name, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e[field].get<std::string>());
        return out;
    }
    // Scaled game time of each vibration pulse and its effect.
    std::vector<std::pair<double, FakeNativeBridge::Vibration>> pulses;
    void Record(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            const size_t before = phone->vibrations().size();
            Frames(1);
            for (size_t k = before; k < phone->vibrations().size(); ++k)
                pulses.emplace_back(Engine::Time::time(), phone->vibrations()[k]);
        }
    }

    std::shared_ptr<FakeNativeBridge> phone;
    std::shared_ptr<MyLib::NativeBridge> previousBridge;
    Engine::EventLog::Listener previousListener;
    std::vector<nlohmann::ordered_json> events;
    SoundManager* sound = nullptr;
    VibrationManager* vibration = nullptr;
    GameSoundManager* game = nullptr;
};

using Kind = FakeNativeBridge::Vibration::Kind;
// Vibrations are compared whole, so the two zeros must match as well as the effect.
const FakeNativeBridge::Vibration kClick{Kind::Predefined, FakeNativeBridge::EFFECT_CLICK, 0, 0};
const FakeNativeBridge::Vibration kTick{Kind::Predefined, FakeNativeBridge::EFFECT_TICK, 0, 0};

TEST_F(GameSoundTest, EveryGameSoundHasItsClipAndVibration) {
    struct Case {
        GameSe se;
        MyLib::VibrationType vibration;
    };
    using V = MyLib::VibrationType;
    for (const Case& c : {Case{GameSe::ButtonTap, V::None}, Case{GameSe::GameStart, V::None},
                          Case{GameSe::Goal, V::Triple}, Case{GameSe::Draw, V::None}, Case{GameSe::Upgrade, V::None},
                          Case{GameSe::StretchA, V::None}, Case{GameSe::StretchB, V::None},
                          Case{GameSe::StretchEnd, V::Once}, Case{GameSe::Shredder, V::DoubleStrong},
                          Case{GameSe::LavaFall, V::DoubleStrong}, Case{GameSe::GetCoin, V::Once},
                          Case{GameSe::Fall, V::OnceStrong}, Case{GameSe::Stuck, V::Once},
                          Case{GameSe::Broken, V::OnceStrong}, Case{GameSe::TooShort, V::OnceWeak},
                          Case{GameSe::TimeUp, V::DoubleWeak}, Case{GameSe::SlowStart, V::OnceStrong}}) {
        EXPECT_EQ(game->GetSeData(c.se).vibration, c.vibration) << int(c.se);
        EXPECT_TRUE(game->GetAudioClip(c.se)) << int(c.se);
    }
    EXPECT_FALSE(game->GetAudioClip(GameSe::None));
    EXPECT_FALSE(game->GetAudioClip(static_cast<GameSe>(42)));
    // Draw has no pulse list: it loops as one looping source, unlike StretchA and StretchB, whose
    // loops are a rhythm of pulses with repeated one-shot sounds.
    EXPECT_TRUE(game->GetLoopVibrationSeData(GameSe::Draw).vibrations.empty());
}

TEST_F(GameSoundTest, PlayingAOneShotAgainRestartsItAndVibratesEachTime) {
    game->PlaySe(GameSe::GetCoin);
    // Five frames move the first play on by about 0.083 s, so a position under 0.001 s afterwards
    // shows a restart.
    Frames(5);
    game->PlaySe(GameSe::GetCoin);
    ASSERT_EQ(sound->SeSources().size(), 1u);
    EXPECT_LT(sound->SeSources()[0].Source()->time(), 0.001f);
    EXPECT_EQ(phone->vibrations(), (std::vector<FakeNativeBridge::Vibration>{kClick, kClick}));
    EXPECT_EQ(Events("sound", "se"), (std::vector<std::string>{"GetCoin", "GetCoin"}));
    EXPECT_EQ(Events("vibration", "type"), (std::vector<std::string>{"Once", "Once"}));
}

TEST_F(GameSoundTest, GoalWithoutVibrationOnlySounds) {
    game->PlaySe(GameSe::Goal, false);
    EXPECT_EQ(sound->SeSources().size(), 1u);
    EXPECT_TRUE(phone->vibrations().empty());
    game->PlaySe(GameSe::None);
    EXPECT_EQ(Events("sound", "se"), (std::vector<std::string>{"Goal"}));
}

TEST_F(GameSoundTest, MissingClipStillVibratesButNeverLoops) {
    Engine::LogCapture log;
    game->_seShredder = {"Sounds/Missing.wav"};
    game->_seDraw = {"Sounds/Missing.wav"};  // before first use: the tables are built once
    game->PlaySe(GameSe::Shredder);
    EXPECT_TRUE(sound->SeSources().empty());
    ASSERT_EQ(phone->vibrations().size(), 1u);
    // A loop without a clip must not count as playing. Neither this call nor the one-shot above
    // may log a sound event, though the one-shot did vibrate.
    game->PlaySeLoop(GameSe::Draw);
    EXPECT_FALSE(game->IsPlayLoopSe(GameSe::Draw));
    EXPECT_TRUE(Events("sound", "se").empty());
}

TEST_F(GameSoundTest, PlainLoopIsIdempotentAndStopsOnRequest) {
    game->PlaySeLoop(GameSe::Draw);
    // The source's address is kept because the size alone would not show a loop that was replaced
    // by a new one.
    Engine::AudioSource* loop = sound->SeLoopSources().at("Draw").Source();
    game->PlaySeLoop(GameSe::Draw);
    EXPECT_EQ(sound->SeLoopSources().size(), 1u);
    EXPECT_EQ(sound->SeLoopSources().at("Draw").Source(), loop);
    EXPECT_TRUE(game->IsPlayLoopSe(GameSe::Draw));
    Seconds(1.0);
    EXPECT_TRUE(loop->isPlaying());
    game->StopSeLoop(GameSe::Draw);
    EXPECT_FALSE(game->IsPlayLoopSe(GameSe::Draw));
    EXPECT_TRUE(sound->SeLoopSources().empty());
}

struct RhythmCase {
    GameSe se;
    double interval;  // seconds between pulses
    // One sound starts per this many pulses: for StretchA, 2 pulses of 0.143 s make a sound every
    // 0.286 s.
    int pulsesPerSound;
    FakeNativeBridge::Vibration first, second;
};

class GameSoundRhythmTest : public GameSoundTest, public testing::WithParamInterface<RhythmCase> {};

TEST_P(GameSoundRhythmTest, PulsesComeEveryIntervalWithTheSoundOnTheFirst) {
    const RhythmCase c = GetParam();
    const double start = Engine::Time::time();
    game->PlaySeLoop(c.se);
    game->PlaySeLoop(c.se);  // no second rhythm
    std::set<uint32_t> soundsSeen;
    std::vector<int> soundAtPulse;
    for (int frame = 0; frame < 120; ++frame) {
        const size_t before = phone->vibrations().size();
        Frames(1);
        for (size_t k = before; k < phone->vibrations().size(); ++k) pulses.emplace_back(Engine::Time::time(), phone->vibrations()[k]);
        // Index and generation together tell one source from a later one in the same slot, so each
        // new sound is counted once however many frames it lasts.
        for (const auto& a : sound->SeSources()) soundsSeen.insert(a.Source()->id().index * 1000 + a.Source()->id().generation);
        soundAtPulse.push_back(static_cast<int>(soundsSeen.size()));
    }
    ASSERT_GE(pulses.size(), 10u);
    // The first pulse on the next frame; the others one interval apart (within a frame).
    EXPECT_NEAR(pulses[0].first - start, kFrame, 1e-6);
    // Pulses can fall only on frames, so the gap varies: 0.143 s is 8.58 frames, which comes out
    // as 8 or 9. The tolerance of one frame covers both.
    for (size_t i = 1; i < pulses.size(); ++i)
        EXPECT_NEAR(pulses[i].first - pulses[i - 1].first, c.interval, kFrame) << "pulse " << i;
    EXPECT_EQ(pulses[0].second, c.first);
    EXPECT_EQ(pulses[1].second, c.second);
    // One sound per cycle of pulses, unlimited copies overlap.
    const double seconds = 120 * kFrame;
    // Over 2 s, StretchA gives 2 / 0.286, rounded up to 7 sounds, and StretchB 2 / 0.414, rounded
    // up to 5. The slack of one allows for a cycle that starts near the end.
    EXPECT_NEAR(double(soundsSeen.size()), std::ceil(seconds / (c.interval * c.pulsesPerSound)), 1.0);
    game->StopSeLoop(c.se);
    EXPECT_TRUE(sound->SeSources().empty()) << "stopping cuts the sound at once";
    const size_t count = phone->vibrations().size();
    Seconds(1.0);
    EXPECT_EQ(phone->vibrations().size(), count) << "and no pulse follows";
}

INSTANTIATE_TEST_SUITE_P(Loops, GameSoundRhythmTest,
                         testing::Values(RhythmCase{GameSe::StretchA, 0.143, 2, kClick, kTick},
                                         RhythmCase{GameSe::StretchB, 0.138, 3, kTick, kTick}),
                         [](const testing::TestParamInfo<RhythmCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ from each other, so the sound names
                             // have to keep to that.
                             return std::string(Project::Game::GameSeName(p.param.se));
                         });

TEST_F(GameSoundTest, StopAllLoopsAlsoStopsLoopsStartedElsewhere) {
    game->PlaySeLoop(GameSe::StretchA);
    game->PlaySeLoop(GameSe::Draw);
    // Started directly on the application's manager, so this loop did not pass through the game's
    // sound manager, yet StopAllSeLoop has to end it.
    sound->PlaySELoop("Sounds/LavaFall.wav");
    // A rhythm makes its first pulse on the next frame, so these frames give StretchA time to
    // start a sound that the stop must then cut.
    Frames(2);
    game->StopAllSeLoop();
    EXPECT_TRUE(sound->SeLoopSources().empty());
    EXPECT_TRUE(sound->SeSources().empty());
    EXPECT_FALSE(game->IsPlayLoopSe(GameSe::StretchA));
    const size_t count = phone->vibrations().size();
    Seconds(0.5);
    EXPECT_EQ(phone->vibrations().size(), count);
}

TEST_F(GameSoundTest, RhythmEndsWithTheGameScene) {
    game->PlaySeLoop(GameSe::StretchB);
    Frames(2);
    Engine::World::Destroy(game->gameObject());
    Frames(1);
    // Counted a frame after Destroy, so a pulse within that frame is not judged. The second that
    // follows has room for seven intervals of 0.138 s.
    const size_t count = phone->vibrations().size();
    Seconds(1.0);
    EXPECT_EQ(phone->vibrations().size(), count);
}

TEST_F(GameSoundTest, VibrationSwitchedOffSilencesEveryEventAndIsStoredForTheNextStart) {
    vibration->SaveEnable(false);
    game->PlaySe(GameSe::Goal);
    game->PlaySeLoop(GameSe::StretchA);
    // Half a second is over three intervals of StretchA, so pulses would have shown up here if the
    // switch did not hold them back.
    Seconds(0.5);
    EXPECT_TRUE(phone->vibrations().empty());
    EXPECT_TRUE(Events("vibration", "type").empty());
    Restart();
    Start();
    EXPECT_FALSE(vibration->IsEnable());
    // Changes the running manager but not the stored setting, so the next start reads false again.
    vibration->IsEnable(true);  // this run only
    Restart();
    Start();
    EXPECT_FALSE(vibration->IsEnable());
    vibration->SaveEnable(true);
    game->PlaySe(GameSe::Goal);
    // The phone outlives both restarts, so this is the total for the whole test. Goal's triple
    // vibration counts as one entry.
    EXPECT_EQ(phone->vibrations().size(), 1u);
}

TEST_F(GameSoundTest, FailingVibratorIsLoggedNotThrown) {
    Engine::LogCapture log;
    phone->FailOn("vibrate");
    EXPECT_NO_THROW(game->PlaySe(GameSe::GetCoin));
    // The failure costs one warning and nothing else: the sound still plays.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_EQ(sound->SeSources().size(), 1u);
}

TEST_F(GameSoundTest, PlaySEComponentPlaysAfterItsDelayEveryInterval) {
    auto* object = Engine::GameObject::Create("Timed");
    // Set up while inactive, so that the delay starts counting at SetActive(true) with the sound
    // list already in place.
    object->SetActive(false);
    auto* timed = object->AddComponent<MyLib::PlaySE>();
    timed->seInfoArray = {MyLib::SEInfo{0.5f, 1.0f, 0.25f, "Sounds/GetCoin.wav", 0}};
    const double enabledAt = Engine::Time::time();
    object->SetActive(true);
    std::set<uint64_t> seen;
    std::vector<double> playedAt;
    // 150 frames are 2.5 s, a second past the last expected play, so a fifth one would be caught.
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        for (const auto& a : sound->SeSources()) {
            const uint64_t key = (uint64_t(a.Source()->id().index) << 32) | a.Source()->id().generation;
            // The insert succeeds only the first time a source is seen, which dates each play to
            // the frame in which it appeared.
            if (seen.insert(key).second) playedAt.push_back(Engine::Time::time() - enabledAt);
        }
    }
    ASSERT_EQ(playedAt.size(), 4u);
    // A delay of 0.5 s, then a play at the end of each 0.25 s interval: the first at 0.75 s, the
    // last at 1.5 s, where the 1.0 s length runs out. That makes four.
    const double expected[] = {0.75, 1.0, 1.25, 1.5};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(playedAt[i], expected[i], 2 * kFrame) << i;

    // Deactivated before the delay: nothing; enabled again: a fresh set.
    object->SetActive(false);
    object->SetActive(true);
    // Ten frames are about 0.17 s, well inside the 0.5 s delay. The 2 s wait afterwards is longer
    // than a full set would take.
    Frames(10);
    object->SetActive(false);
    Seconds(2.0);
    const size_t before = seen.size();
    // Sources already seen leave the set unchanged, so it grows only if a new one has started.
    for (const auto& a : sound->SeSources()) seen.insert((uint64_t(a.Source()->id().index) << 32) | a.Source()->id().generation);
    EXPECT_EQ(seen.size(), before);
}

TEST_F(GameSoundTest, RandomIntStaysInItsHalfOpenRange) {
    auto* receiver = Engine::GameObject::Create("Animated")->AddComponent<MyLib::AnimationEventReceiver>();
    receiver->randomIntMin = 0;
    receiver->randomIntMax = 3;
    std::vector<int> seen;
    int32_t hash = 0;
    receiver->animationMachine = [&](int32_t h, int v) {
        hash = h;
        seen.push_back(v);
    };
    // A fixed seed makes the 300 draws the same on each run. The upper bound of 3 is excluded, so
    // the largest value expected is 2.
    MyLib::AnimationEventReceiver::Random().seed(7);
    for (int i = 0; i < 300; ++i) receiver->OnRandomInt();
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 2);
    EXPECT_EQ(hash, MyLib::AnimationEventReceiver::StringToHash("RandomInt"));
    receiver->randomIntMax = 0;  // empty range
    receiver->OnRandomInt();
    EXPECT_EQ(seen.back(), 0);
}

TEST_F(GameSoundTest, AnimationEventsPlayAndIgnoreBadIndices) {
    auto* receiver = Engine::GameObject::Create("Animated")->AddComponent<MyLib::AnimationEventReceiver>();
    // The first list holds a single file, which leaves the random choice one outcome; the second
    // list is empty.
    receiver->randomPlaySEFilenames = {{{"Sounds/GetCoin.wav"}}, {{}}};
    receiver->OnPlayRandomSE(0);
    receiver->OnPlayRandomSE(1);   // empty list
    receiver->OnPlayRandomSE(2);   // past the end
    receiver->OnPlayRandomSE(-1);
    // No events have been added yet, so index 5 is past the end and must be ignored.
    receiver->OnEventArray(5);
    receiver->OnPlaySEMaxCount({"Sounds/GetCoin.wav", 1, 0.0f});
    EXPECT_EQ(sound->SeSources().size(), 1u);  // the limit of one restarted the first
    receiver->OnPlaySEVolume({"Sounds/ButtonTap.wav", 0, 0.5f});
    // The GetCoin source still holds place 0, so the new sound is at place 1.
    EXPECT_FLOAT_EQ(sound->SeSources()[1].Source()->volume(), 0.5f);
    receiver->OnPlayVibrationDoubleStrong();
    EXPECT_EQ(phone->vibrations().size(), 1u);
    int fired = 0;
    receiver->eventArray.resize(1);
    receiver->eventArray[0].AddListener([&] { ++fired; });
    receiver->OnEventArray(0);
    EXPECT_EQ(fired, 1);
    Engine::LogCapture log;
    // An exception from a listener must end up in the log, after the object's name, and not leave
    // OnEvent1, where it would fail the test.
    receiver->onEvent1.AddListener([] { throw std::out_of_range("index 4"); });
    receiver->OnEvent1();
    EXPECT_TRUE(log.Contains("Animated index 4"));
    receiver->DisableObject();
    EXPECT_FALSE(receiver->gameObject()->activeSelf());
}

}  // namespace
