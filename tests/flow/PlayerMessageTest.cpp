// What the game tells the player during play: why a car failed and what to try, "Too short",
// "Time's up", the slow motion's start cue and countdown bar, and the stroke's preview in the world,
// each through the real game (and the words chosen for a failure, as a table).
#include "driver/GameDriver.h"
#include "car/Car.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "flow/PlayerMessage.h"
#include "flow/SlowMotionBar.h"
#include "flow/StrokePreview.h"
#include "stage/SlowAreaManager.h"

#include <gtest/gtest.h>

#include <memory>

using Project::Game::CarState;
using Project::Game::GameState;
using Project::Game::StrokeShape;

namespace {

// One row of the table: the three arguments handed to ExplainFail and the two strings expected
// back. The reason serves twice, since it is also the kind the message must carry.
struct Explained {
    const char* reason;
    StrokeShape stroke;
    float failRise;
    const char* text;
    const char* hint;
};

TEST(ExplainFail, TheHintFollowsTheFailureAndTheStroke) {
    // A default StrokeShape stands for a failure with no stroke at all. The rows for "fall" and
    // "saw" both expect the same hint for it, so the missing stroke outweighs the reason.
    const StrokeShape none{};
    const StrokeShape low{true, 9.0f, 1.0f, 9.5f};    // a long flat stroke
    const StrokeShape high{true, 5.0f, 4.5f, 9.0f};   // up high, but short
    const StrokeShape far{true, 12.0f, 0.6f, 12.5f};  // long and low
    // For "stuck", "fall" and "lava" the hint asks for what the stroke lacked: the high, short one
    // gets "Draw longer", the flat ones "Draw higher". For "saw" the rise counts too: a high
    // stroke failing at 3 is told "Stay low", a flat one failing at 0.2 "Draw higher".
    for (const Explained& c : {Explained{"stuck", low, 0, "Stuck", "Draw higher"},
                               Explained{"stuck", high, 0, "Stuck", "Draw longer"},
                               Explained{"fall", high, 0, "Fell", "Draw longer"},
                               Explained{"fall", far, 0, "Fell", "Draw higher"},
                               Explained{"lava", far, 0, "Lava", "Draw higher"},
                               Explained{"lava", high, 0, "Lava", "Draw longer"},
                               Explained{"saw", high, 3.0f, "Saw", "Stay low"},
                               Explained{"saw", low, 0.2f, "Saw", "Draw higher"},
                               Explained{"broken", low, 0, "Broken", "Draw smoother"},
                               Explained{"fall", none, 0, "Fell", "Draw in the slow zone"},
                               Explained{"saw", none, 0, "Saw", "Draw in the slow zone"}}) {
        const auto m = Project::Game::ExplainFail(c.reason, c.stroke, c.failRise);
        EXPECT_EQ(m.text, c.text) << c.reason;
        EXPECT_EQ(m.hint, c.hint) << c.reason << " " << c.text;
        // The kind is the reason unchanged while the text is reworded: "fall" is shown as "Fell"
        // but keeps the kind "fall".
        EXPECT_EQ(m.kind, c.reason);
    }
}

TEST(StrokePreviewGeometry, LaysTheStrokeFromTheFrontAndMeasuresTheWayTravelled) {
    // The fourth point lies beyond the count of 3 passed below, and far away, so it would show at
    // once if Lay read it.
    const std::vector<Engine::Vector3> stroke{{10, 5, 0}, {11, 5, 0}, {12, 6, 0}, {99, 99, 0}};
    const auto laid = Project::Game::StrokePreview::Lay(stroke, 3, 2.0f, {1, 1});
    ASSERT_EQ(laid.size(), 3u) << "only the stroke's own points";
    EXPECT_EQ(laid[0], Engine::Vector2(1, 1));
    // Offsets from the first point are scaled and added to the front: (12 - 10, 6 - 5) * 2 + (1,
    // 1) = (5, 3).
    EXPECT_EQ(laid[2], Engine::Vector2(5, 3)) << "at the car's scale";
    const std::vector<Engine::Vector2> line{{0, 0}, {4, 0}};
    // The share of the line's length up to the place beside the point: 1 of 4 is 0.25, and the 0.5
    // sideways does not count. A point past the end stays at 1.
    EXPECT_FLOAT_EQ(Project::Game::StrokePreview::Travelled(line, {1, 0.5f}), 0.25f);
    EXPECT_FLOAT_EQ(Project::Game::StrokePreview::Travelled(line, {9, 0}), 1.0f);
    // The arguments are start, now and end, not a duration: at 5 in the span from 2 to 6, one part
    // of four is left, 0.25. After the end the result stays at 0.
    EXPECT_FLOAT_EQ(Project::Game::SlowMotionBar::Left(2, 2, 6), 1.0f);
    EXPECT_FLOAT_EQ(Project::Game::SlowMotionBar::Left(2, 5, 6), 0.25f);
    EXPECT_FLOAT_EQ(Project::Game::SlowMotionBar::Left(2, 7, 6), 0.0f);
}

// Each test picks its own stage, so the driver is built in Start and not with the fixture. Start
// has to run before the helpers below, which go through the running game.
class PlayerMessageGame : public testing::Test {
protected:
    void Start(const std::string& stage) {
        GameDriver::Options options;
        options.stageFile = stage;
        options.stageNumber = 2;  // past the tutorial, which stops time instead of slowing it
        game = std::make_unique<GameDriver>(options);
        ASSERT_TRUE(game->Started());
        ASSERT_TRUE(game->StartPlay());
    }
    template <class T>
    T* Find() const {
        return Engine::World::Get().FindFirstActive<T>();
    }
    // The manager may have no slow areas; that counts as not slow, so the check can be polled from
    // the first frame.
    bool Slow() const { return game->Manager()->SlowAreas() && game->Manager()->SlowAreas()->IsSlow(); }
    std::unique_ptr<GameDriver> game;
};

TEST_F(PlayerMessageGame, SlowMotionCountsDownFromItsFirstFrameAndRunsOutWithTimesUp) {
    Start("SlowAreaOnFlat.json");
    ASSERT_GE(game->RunUntil([&] { return Slow(); }, 600), 0) << "the car drives into the slow area";
    // Exactly one event, cue and vibration: they mark the entry into slow motion and must not
    // repeat on later frames.
    EXPECT_EQ(game->Count("slow_motion"), 1);
    EXPECT_EQ(game->Count("sound", "se", "SlowStart"), 1) << "a start cue";
    EXPECT_EQ(game->Count("vibration", "type", "OnceStrong"), 1) << "felt as well as heard";
    game->Frames(1);
    auto* bar = Find<Project::Game::SlowMotionBar>();
    ASSERT_NE(bar, nullptr);
    // The limit is 0.95 and not 1, because the frame just run may already have drained a little.
    EXPECT_GT(bar->Shown(), 0.95f) << "full from the first frame";
    game->Frames(120);
    const float later = bar->Shown();
    EXPECT_LT(later, 0.95f) << "draining as the car creeps on";
    EXPECT_GT(later, 0.0f);
    // The limit is 3600 frames against 600 for driving in, because the car only creeps while time
    // is slowed.
    ASSERT_GE(game->RunUntil([&] { return !Slow(); }, 60 * 60), 0) << "the car rolls out, nothing drawn";
    game->Frames(1);
    ASSERT_NE(game->Last("message"), nullptr);
    EXPECT_EQ((*game->Last("message"))["text"], "Time's up");
    EXPECT_EQ((*game->Last("message"))["kind"], "timeup");
    EXPECT_EQ(game->Count("sound", "se", "TimeUp"), 1);
    // A negative value means no bar at all, which differs from 0, a bar that has run empty.
    EXPECT_LT(bar->Shown(), 0) << "the bar goes with the slow motion";
    auto* banner = Find<Project::Game::MessageBanner>();
    ASSERT_NE(banner, nullptr);
    // The banner joins text and hint with a colon, while the event above carries the text alone.
    EXPECT_EQ(banner->Shown(), "Time's up: Draw sooner");
    game->Frames(90);
    EXPECT_EQ(banner->Shown(), "") << "shown for about a second";
}

TEST_F(PlayerMessageGame, AThrownAwayStrokeSaysTooShortAndAStrokeIsPreviewedWhereTheCarWillGo) {
    Start("SlowAreaOnFlat.json");
    ASSERT_GE(game->RunUntil([&] { return Slow(); }, 600), 0);
    game->DrawStroke({{0, 0}, {0.3f, 0}}, 1);
    // A rejected stroke is still reported, with accepted set to false, so the event exists in both
    // cases.
    ASSERT_NE(game->Last("stroke"), nullptr);
    EXPECT_EQ((*game->Last("stroke"))["accepted"], false);
    ASSERT_NE(game->Last("message"), nullptr);
    EXPECT_EQ((*game->Last("message"))["text"], "Too short");
    EXPECT_EQ((*game->Last("message"))["kind"], "short");
    EXPECT_EQ(game->Count("sound", "se", "TooShort"), 1);
    EXPECT_EQ(Find<Project::Game::MessageBanner>()->Shown(), "Too short: Draw a longer line");

    // A real stroke: while the finger draws, the preview runs from the car's front along it.
    ASSERT_GE(game->RunUntil([&] { return Slow(); }, 120), 0) << "the slow area opens again";
    auto* preview = Find<Project::Game::StrokePreview>();
    ASSERT_NE(preview, nullptr);
    // The last argument leaves the finger down. The stroke therefore stays open and can be checked
    // half done, until PointerUp ends it further down.
    game->DrawStroke({{0, 0}, {1, 0.5f}, {2, 1}, {3, 1.5f}, {4, 2}}, 1, false);
    game->Frames(1);
    ASSERT_TRUE(game->Manager()->Stroke().IsOpen());
    const auto shown = preview->Shown();
    // Five points were given, so ten or more show that the preview also follows the way between
    // them.
    ASSERT_GE(shown.size(), 10u);
    const Engine::Vector2 front = game->TheCar()->Front()->position();
    EXPECT_NEAR(glm::length(shown.front() - front), 0.0f, 0.05f) << "from the car's front";
    const float scale = game->TheCar()->drawMagnification;
    // The stroke spans 4 across and 2 up, so the preview must span 4 and 2 times the car's
    // magnification, give or take 0.4 of that scale.
    EXPECT_NEAR(shown.back().x - shown.front().x, 4 * scale, 0.4f * scale) << "at the scale the car stretches to";
    EXPECT_NEAR(shown.back().y - shown.front().y, 2 * scale, 0.4f * scale);
    EXPECT_FLOAT_EQ(preview->Strength(), 1.0f);
    // The finger lifts: the car stretches along the preview, which fades as it goes.
    GameDriver::PointerUp(game->DrawAreaPoint());
    game->Frames(2);
    ASSERT_EQ(game->TheCar()->state, CarState::Lengthen);
    const float early = preview->Strength();
    // Stops in the middle of the stretch once 0.3 of the strength is gone, or at its end if that
    // comes first. Either way out is fine, so the result is not checked here; the comparison below
    // decides.
    game->RunUntil([&] { return game->TheCar()->state != CarState::Lengthen || preview->Strength() < early - 0.3f; }, 600);
    EXPECT_LT(preview->Strength(), early) << "fading as the car stretches along it";
    game->RunUntil([&] { return game->TheCar()->state != CarState::Lengthen; }, 600);
    // One more frame lets the preview notice that the car has left Lengthen.
    game->Frames(1);
    EXPECT_FLOAT_EQ(preview->Strength(), 0.0f) << "gone once the car has stretched";
}

}  // namespace
