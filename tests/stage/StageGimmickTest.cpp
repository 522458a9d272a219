// The gimmicks that act on the car by themselves: bounce pads, moving platforms, crumbling bridges and
// wind. A "car" here is an object on the car's layer with plain boxes for bodies.
#include "StageFixture.h"
#include "art/BouncePadArt.h"
#include "art/PlankArt.h"
#include "engine/app/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "stage/GimmickBouncePad.h"
#include "stage/GimmickCrumbleBridge.h"
#include "stage/GimmickMovingPlatform.h"
#include "stage/GimmickWind.h"
#include "stage/StageManager.h"

#include <cmath>
#include <string>

using Engine::GameObject;
using Engine::Rigidbody2D;
using Engine::TemplateLoader;
using Engine::Vector2;
using Project::Game::GimmickBouncePad;
using Project::Game::GimmickCrumbleBridge;
using Project::Game::GimmickMovingPlatform;
using Project::Game::GimmickWind;
using Plank = Project::Game::GimmickCrumbleBridge::PlankState;

namespace {

// Each gimmick is built from JSON text through the template loader, stepped frame by frame and
// judged by what the physics bodies and its own state report. Car and Make build the objects, Body
// picks a car's body out by index, and Until steps the world until a condition holds, so a test
// can wait for a contact without knowing the exact frame. Most of the timings are counted in
// frames of 1/60 s. Where one test builds several setups in turn, it destroys the old objects and
// runs a frame before the next, as they would share the same space.
class StageGimmickTest : public StageFixture {
protected:
    // A car of boxes 1 × 0.4 at `xs` (world x) and height `y`, on `layer`, under one root.
    GameObject* Car(const std::vector<float>& xs, float y, float gravity = 1, const std::string& layer = "Car") {
        // The root gets no rigidbody of its own: each body is a child with its own, so bodies move
        // separately and belong together only through the root.
        std::string bodies;
        for (size_t i = 0; i < xs.size(); ++i) {
            // JSON allows no comma before the first element or after the last, so every body but
            // the first brings its own.
            if (i) bodies += ",";
            bodies += R"({"name":"Body)" + std::to_string(i) + R"(","layer":")" + layer + R"(","position":[)" +
                      std::to_string(xs[i]) + "," + std::to_string(y) +
                      R"(,0],"components":[{"type":"Rigidbody2D","gravityScale":)" + std::to_string(gravity) +
                      R"(},{"type":"BoxCollider2D","size":[1,0.4]}]})";
        }
        return TemplateLoader::InstantiateText(R"({"name":"Car","layer":")" + layer + R"(","children":[)" + bodies + "]}",
                                               "Car.json");
    }
    // The index is the position in the `xs` given to Car. Nothing is checked on the way, so an
    // index past the end dereferences a missing child.
    static Rigidbody2D* Body(GameObject* car, int i) {
        return car->transform().Find("Body" + std::to_string(i))->gameObject()->GetComponent<Rigidbody2D>();
    }
    template <class T>
    static T* Make(const std::string& json, const char* file = "Gimmick.json") {
        // Null comes back both when the load is refused and when the root lacks the component. T
        // is looked up on the root object only, so the JSON must carry it there and not on a
        // child.
        GameObject* go = TemplateLoader::InstantiateText(json, file);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Runs frames until `done` or `limit` frames.
    template <class F>
    static int Until(F done, int limit, double dt = 1.0 / 60.0) {
        // The condition is tested before each frame, so the result is the number of frames run,
        // and 0 means it held already.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1, dt);
        }
        // No frame count is negative, so callers tell a timeout apart by asserting a result of at
        // least 0.
        return -1;
    }
};

// The box is 0.4 high and raised by 0.2, so the pad's surface lies 0.4 above its origin.
const char* kPad = R"({"name":"Pad","layer":"Default","components":[
    {"type":"BoxCollider2D","size":[3,0.4],"offset":[0,0.2]},
    {"type":"GimmickBouncePad","bounceSpeed":10},
    {"type":"BouncePadArt","size":[3,0.4]}]})";

TEST_F(StageGimmickTest, BouncePadThrowsTheWholeCarUpOnceAndLetsOtherBodiesLand) {
    auto* pad = Make<GimmickBouncePad>(kPad);
    ASSERT_NE(pad, nullptr);
    // Two bodies of one car come down side by side: one throw, both bodies at the pad's speed.
    GameObject* car = Car({-0.6f, 0.6f}, 1.2f);
    // The bodies span x from -1.1 to 1.1, within the pad's 3 units, and start with their
    // undersides 0.6 above its surface, so both come down on it.
    ASSERT_GE(Until([&] { return pad->BounceCount() > 0; }, 120), 0) << "the car never reached the pad";
    EXPECT_EQ(pad->BounceCount(), 1);
    for (int i : {0, 1}) {
        // The speeds are read right after the frame in which the bounce was counted; the slack in
        // y leaves room for gravity having acted within that frame.
        EXPECT_NEAR(Body(car, i)->velocity().y, 10.0f, 0.35f) << "body " << i;
        EXPECT_NEAR(Body(car, i)->velocity().x, 0.0f, 0.05f) << "body " << i;
    }
    // Half a second at 10 units per second would be 5 units without gravity, so a height of 3
    // leaves room for the slowing while ruling out a small hop.
    Frames(30);
    EXPECT_GT(Body(car, 0)->position().y, 3.0f) << "thrown well clear of the pad";
    EXPECT_EQ(pad->BounceCount(), 1);

    // Something that is not the car lands and stays.
    Engine::World::Destroy(car);
    auto* pad2 = Make<GimmickBouncePad>(kPad);
    // The first pad still stands at the origin, so this one moves aside before the crate is made
    // above it.
    pad2->transform().setPosition({20, 0, 0});
    GameObject* crate = Car({20}, 1.2f, 1, "Default");
    Frames(90);
    EXPECT_EQ(pad2->BounceCount(), 0);
    // The pad's surface at 0.4 plus half the crate's height of 0.4 gives 0.6.
    EXPECT_NEAR(Body(crate, 0)->position().y, 0.6f, 0.05f) << "resting on the pad";
}

TEST_F(StageGimmickTest, BouncePadArtShootsOutAndSettles) {
    using Project::Art::BouncePadArt;
    // The argument is the time since the throw, so a negative one stands for a moment before it
    // and must show no stretch.
    EXPECT_FLOAT_EQ(BouncePadArt::Stretch(-0.1f), 0);
    EXPECT_GT(BouncePadArt::Stretch(0.0f), 0.5f) << "out at once";
    EXPECT_LT(std::fabs(BouncePadArt::Stretch(0.55f)), 0.05f) << "nearly at rest";
    EXPECT_FLOAT_EQ(BouncePadArt::Stretch(0.7f), 0);
}

TEST_F(StageGimmickTest, MovingPlatformEasesToAndFroAndRestsAtBothEnds) {
    // With these legs the deck goes out from 0 to 2, rests until 3, comes back by 5 and rests
    // until 6. So t = 4 is halfway back, and t = 7 is one second into the next cycle, halfway out
    // again.
    struct Case {
        float t, offset;
    };
    // Legs of 2 s and rests of 1 s: a cycle of 6 s.
    for (const Case& c : {Case{0, 0}, Case{1, 0.5f}, Case{2, 1}, Case{2.5f, 1}, Case{3, 1}, Case{4, 0.5f}, Case{5, 0},
                          Case{5.5f, 0}, Case{6, 0}, Case{7, 0.5f}, Case{-1, 0}})
        EXPECT_NEAR(GimmickMovingPlatform::OffsetAt(c.t, 2, 1), c.offset, 1e-5f) << "t = " << c.t;
    // A steady pace would have covered exactly a quarter of the way after 0.5 s of a 2 s leg.
    EXPECT_LT(GimmickMovingPlatform::OffsetAt(0.5f, 2, 1), 0.25f) << "eased: slow off the mark";
}

TEST_F(StageGimmickTest, MovingPlatformKeepsItsPaceInGameTimeAndCarriesWhatRidesIt) {
    // Travelling 4 units at speed 2 makes a leg of 2 s, and easing is symmetric, so after 1 s the
    // deck should be 2 units along.
    const char* json = R"({"name":"Deck","layer":"Default","position":[0,0,0],"components":[
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},
        {"type":"BoxCollider2D","size":[4,0.4],"friction":1},
        {"type":"GimmickMovingPlatform","travel":[4,0],"moveSpeed":2,"waitTime":0.5}]})";
    // One second of game time, however it is cut into frames and however fast time runs: halfway.
    struct Case {
        double frame;
        float scale;
        int frames;
    };
    // Frames times length times scale is 1 s in each case: 60/60, 30/30, and 120/60 at half speed.
    for (const Case& c : {Case{1.0 / 60, 1, 60}, Case{1.0 / 30, 1, 30}, Case{1.0 / 60, 0.5f, 120}}) {
        auto* deck = Make<GimmickMovingPlatform>(json);
        ASSERT_NE(deck, nullptr);
        Engine::Time::setTimeScale(c.scale);
        Frames(c.frames, c.frame);
        // The scale is global, so it goes back to 1 before the clean-up frame and the next case.
        Engine::Time::setTimeScale(1);
        auto* body = deck->gameObject()->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(body->position().x, 2.0f, 0.1f) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_NEAR(deck->Clock(), 1.0f, 0.02f);
        Engine::World::Destroy(deck->gameObject());
        Frames(1);
    }

    auto* deck = Make<GimmickMovingPlatform>(json);
    // The deck's surface is at 0.2, so a box 0.4 high rests with its centre at 0.4; it starts just
    // above that. Riding along takes it from x = -1 to 1.
    GameObject* rider = Car({-1}, 0.45f, 1, "Default");
    Frames(60);  // 1 s: the deck moved 2 units, the box rode along
    EXPECT_NEAR(Body(rider, 0)->position().x, 1.0f, 0.2f);
    EXPECT_NEAR(Body(rider, 0)->position().y, 0.4f, 0.1f);
    (void)deck;
}

// The references are from the stage's root, the file the bridge is written in.
const char* kBridge = R"({"name":"Bridge","components":[
    {"type":"GimmickCrumbleBridge","crumbleDelay":0.3,"fallTime":0.5,"planks":[
        {"ref":"Bridge/Plank0","component":"Rigidbody2D"},{"ref":"Bridge/Plank1","component":"Rigidbody2D"},
        {"ref":"Bridge/Plank2","component":"Rigidbody2D"}]}],
  "children":[
    {"name":"Plank0","layer":"Default","position":[-1.2,0,0],"components":[{"type":"Rigidbody2D","bodyType":"Kinematic"},
        {"type":"BoxCollider2D","size":[1.2,0.3]},{"type":"PlankArt","size":[1.2,0.3]}]},
    {"name":"Plank1","layer":"Default","position":[0,0,0],"components":[{"type":"Rigidbody2D","bodyType":"Kinematic"},
        {"type":"BoxCollider2D","size":[1.2,0.3]},{"type":"PlankArt","size":[1.2,0.3]}]},
    {"name":"Plank2","layer":"Default","position":[1.2,0,0],"components":[{"type":"Rigidbody2D","bodyType":"Kinematic"},
        {"type":"BoxCollider2D","size":[1.2,0.3]},{"type":"PlankArt","size":[1.2,0.3]}]}]})";

TEST_F(StageGimmickTest, CrumbleBridgePlankCracksFallsAndVanishesThenARespawnPutsItBack) {
    // The bridge inside a stage, so that the stage's respawn puts it back.
    GameObject* stage = TemplateLoader::InstantiateText(R"({"name":"Stage","components":[{"type":"StageManager",
        "startPivot":{"ref":"Start"}}],"children":[{"name":"Start"},)" + std::string(kBridge) + "]}", "Stage.json");
    ASSERT_NE(stage, nullptr);
    auto* stageManager = stage->GetComponent<Project::Game::StageManager>();
    {
        // The capture lasts only for this block, so errors logged later in the test are not
        // swallowed.
        Engine::LogCapture quiet;  // a stage of nothing but a bridge has no goal
        stageManager->Initialize();
    }
    auto* bridge = stage->transform().Find("Bridge")->gameObject()->GetComponent<GimmickCrumbleBridge>();
    auto* plank1 = stage->transform().Find("Bridge/Plank1")->gameObject();

    // A crate that is not the car rests on plank 0 without cracking it.
    GameObject* crate = Car({-1.3f}, 0.5f, 1, "Default");
    GameObject* car = Car({0.05f}, 0.5f);
    ASSERT_GE(Until([&] { return bridge->StateOf(1) != Plank::Solid; }, 60), 0);
    EXPECT_EQ(bridge->StateOf(1), Plank::Cracking);
    EXPECT_TRUE(plank1->GetComponent<Project::Art::PlankArt>()->Cracking());
    // Taken as the plank starts to crack, with the car on it. This height is the measure for the
    // plank holding, for the drop, and for the restored plank at the end.
    const float restY = Body(car, 0)->position().y;
    Frames(15);  // 0.25 s: still holding
    EXPECT_EQ(bridge->StateOf(1), Plank::Cracking);
    EXPECT_NEAR(Body(car, 0)->position().y, restY, 0.02f);
    Frames(6);  // past 0.3 s: it goes, and the car drops through
    EXPECT_EQ(bridge->StateOf(1), Plank::Falling);
    // The collider goes off as soon as the fall starts, so the plank stops carrying the car at
    // once instead of sinking under it.
    EXPECT_FALSE(plank1->GetComponent<Engine::Collider2D>()->enabled());
    Frames(20);
    EXPECT_LT(Body(car, 0)->position().y, restY - 0.5f);
    // That makes 56 frames since the crack, about 0.93 s, past the 0.3 s delay plus the 0.5 s
    // fall.
    Frames(15);  // 0.5 s after the fall: gone
    EXPECT_EQ(bridge->StateOf(1), Plank::Gone);
    EXPECT_FALSE(plank1->activeSelf());
    EXPECT_EQ(bridge->StateOf(0), Plank::Solid) << "the crate is not the car";
    EXPECT_EQ(bridge->StateOf(2), Plank::Solid);
    (void)crate;

    // The old car goes first, so that it cannot touch the restored plank and start it cracking
    // again.
    Engine::World::Destroy(car);
    Frames(1);
    stageManager->Respawn();
    Frames(1);
    EXPECT_EQ(bridge->StateOf(1), Plank::Solid);
    EXPECT_TRUE(plank1->activeSelf());
    EXPECT_TRUE(plank1->GetComponent<Engine::Collider2D>()->enabled());
    // The fall moved the body, so its pose is checked as well as the state: the plank was written
    // at the origin without rotation.
    auto* body = plank1->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(body->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(body->rotation(), 0.0f, 1e-3f);
    EXPECT_FALSE(plank1->GetComponent<Project::Art::PlankArt>()->Cracking());
    // And it holds a car again.
    GameObject* again = Car({0.05f}, 0.5f);
    // The new car starts the plank cracking too, so the check must come before the 0.3 s delay is
    // over; 12 frames are 0.2 s.
    Frames(12);
    EXPECT_NEAR(Body(again, 0)->position().y, restY, 0.05f);
}

// A platform or a bridge that sleeps for a while (far from the car and the view) wakes where it would
// have been by then: the deck on its cycle, the planks cracked, fallen or gone as their times say.
TEST_F(StageGimmickTest, PlatformAndBridgeWokenAfterASleepAreWhereTheyWouldHaveBeen) {
    // The travel has a y part as well, so that the comparison of heights below has something to
    // compare.
    const auto deck = [&](float x) {
        return Make<GimmickMovingPlatform>(R"({"name":"Deck","layer":"Default","position":[)" + std::to_string(x) +
                                           R"(,0,0],"components":[
            {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0},{"type":"BoxCollider2D","size":[4,0.4]},
            {"type":"GimmickMovingPlatform","travel":[4,2],"moveSpeed":2,"waitTime":0.5}]})");
    };
    auto* sleeper = deck(0);
    // The runner never sleeps and serves as the reference, 50 units away so that the decks cannot
    // meet.
    auto* runner = deck(50);
    Frames(20);
    sleeper->gameObject()->SetAsleep(true);
    // A clock that lost the sleep would lag by 100 frames, about 1.67 s, far beyond the tolerance.
    Frames(100);
    sleeper->gameObject()->SetAsleep(false);
    Frames(1);
    EXPECT_NEAR(sleeper->Clock(), runner->Clock(), 1e-4f) << "the steps it missed, counted";
    auto* a = sleeper->gameObject()->GetComponent<Rigidbody2D>();
    auto* b = runner->gameObject()->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(a->position().x, b->position().x - 50, 1e-3f);
    EXPECT_NEAR(a->position().y, b->position().y, 1e-3f);

    // Plank 1 is touched, then the bridge sleeps (the delay is 0.3 s, the fall 0.5 s).
    struct Case {
        const char* name;
        int sleepFrames;
        Plank atWake;     // the state the plank wakes in
        int framesToGone;  // then frames until it is gone (0: it woke gone)
    };
    // From touch to gone takes 0.3 + 0.5 = 0.8 s, or 48 frames. Waking after 6 leaves 42 and after
    // 30 leaves 18; after 60 the time has already run out.
    const Case cases[] = {
        {"woken before the crack gave way", 6, Plank::Cracking, 42},
        {"woken while it fell", 30, Plank::Falling, 18},
        {"woken after it was gone", 60, Plank::Gone, 0},
    };
    for (const Case& c : cases) {
        GameObject* stage = TemplateLoader::InstantiateText(R"({"name":"Stage","components":[{"type":"StageManager",
            "startPivot":{"ref":"Start"}}],"children":[{"name":"Start"},)" + std::string(kBridge) + "]}", "Stage.json");
        ASSERT_NE(stage, nullptr);
        auto* bridge = stage->transform().Find("Bridge")->gameObject()->GetComponent<GimmickCrumbleBridge>();
        Frames(1);
        // Touching the plank directly fixes the moment the delay starts, which a falling car would
        // leave to the physics.
        bridge->Touch(1);
        bridge->gameObject()->SetAsleep(true);
        Frames(c.sleepFrames);
        bridge->gameObject()->SetAsleep(false);
        // No frame runs between waking and this check, so the bridge has to catch up in the waking
        // itself.
        EXPECT_EQ(bridge->StateOf(1), c.atWake) << c.name;
        EXPECT_EQ(bridge->StateOf(0), Plank::Solid) << c.name;
        if (c.framesToGone > 0) {
            // A timeout gives -1, which is outside the tolerance for both 42 and 18, so it fails
            // here too.
            EXPECT_NEAR(Until([&] { return bridge->StateOf(1) == Plank::Gone; }, 120), c.framesToGone, 2) << c.name;
        }
        EXPECT_FALSE(stage->transform().Find("Bridge/Plank1")->gameObject()->activeSelf()) << c.name;
        Engine::World::Destroy(stage);
        Frames(1);
    }
}

TEST_F(StageGimmickTest, WindPushesTheCarInsidePerSecondOfGameTimeAtAnyFrameRate) {
    struct Case {
        float angle;
        double frame;
        int frames;
        Vector2 speed;  // after one second
    };
    // Angles are in degrees, counted from +x towards +y. A force of 10 adds 10 units per second
    // each second, whatever the body or the frame length.
    for (const Case& c : {Case{0, 1.0 / 60, 60, {10, 0}}, Case{0, 1.0 / 30, 30, {10, 0}}, Case{90, 1.0 / 60, 60, {0, 10}},
                          Case{180, 1.0 / 20, 20, {-10, 0}}}) {
        // The trigger reaches 30 units either way. In one second the bodies drift only about 5, so
        // they stay inside throughout, while the one at x = 100 never enters.
        auto* wind = Make<GimmickWind>(R"({"name":"Wind","layer":"BuffArea","components":[
            {"type":"BoxCollider2D","isTrigger":true,"size":[60,60]},
            {"type":"GimmickWind","force":10,"angle":)" + std::to_string(c.angle) + "}]}");
        ASSERT_NE(wind, nullptr);
        GameObject* car = Car({0, 3}, 0, 0);  // weightless, so only the wind moves them
        GameObject* outside = Car({100}, 0, 0);
        Frames(c.frames, c.frame);
        for (int i : {0, 1}) {
            const Vector2 v = Body(car, i)->velocity();
            EXPECT_NEAR(v.x, c.speed.x, 0.4f) << "angle " << c.angle << " frame " << c.frame;
            EXPECT_NEAR(v.y, c.speed.y, 0.4f) << "angle " << c.angle << " frame " << c.frame;
        }
        // The count is of bodies, not cars: the one car inside brings two.
        EXPECT_EQ(wind->BodiesInside(), 2u);
        EXPECT_FLOAT_EQ(Body(outside, 0)->velocity().x, 0.0f);
        Engine::World::Destroy(wind->gameObject());
        Engine::World::Destroy(car);
        Engine::World::Destroy(outside);
        Frames(1);
    }
}

TEST_F(StageGimmickTest, HostileValuesFailTheLoadNamingTheFileObjectAndField) {
    struct Case {
        const char* component;
        const char* field;
        // Raw JSON text, pasted in unquoted, so that numbers and arrays fit the same table.
        const char* value;
    };
    const Case cases[] = {
        {"GimmickBouncePad", "bounceSpeed", "0"},       {"GimmickBouncePad", "bounceSpeed", "41"},
        {"GimmickBouncePad", "cooldown", "-1"},         {"GimmickMovingPlatform", "moveSpeed", "0"},
        {"GimmickMovingPlatform", "travel", "[500,0]"}, {"GimmickMovingPlatform", "waitTime", "-0.5"},
        {"GimmickMovingPlatform", "startTime", "1e5"},  {"GimmickCrumbleBridge", "crumbleDelay", "0"},
        {"GimmickCrumbleBridge", "fallTime", "11"},     {"GimmickWind", "force", "-1"},
        {"GimmickWind", "force", "81"},                 {"GimmickWind", "angle", "400"},
        {"GimmickBeltConveyor", "moveSpeed", "0"},      {"GimmickBeltConveyor", "intervalSize", "-2"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's errors from satisfying the next.
        Engine::LogCapture log;
        // The first case becomes a component {"type":"GimmickBouncePad","bounceSpeed":0} on a
        // child of the root.
        const std::string json = std::string(R"({"name":"Root","children":[{"name":"Hostile","components":[{"type":")") +
                                 c.component + R"(",")" + c.field + "\":" + c.value + "}]}]}";
        // A bad value in a child refuses the whole tree, not just that child.
        EXPECT_EQ(TemplateLoader::InstantiateText(json, "Stages/Hostile.json"), nullptr) << c.component << "." << c.field;
        ASSERT_GE(log.Count(Engine::LogLevel::Error), 1) << c.component << "." << c.field;
        const std::string& text = log.Lines().back().text;
        EXPECT_NE(text.find("Stages/Hostile.json"), std::string::npos) << text;
        EXPECT_NE(text.find("Root/Hostile"), std::string::npos) << text;
        // Searching with the quotes included keeps a field name from matching as part of another
        // word.
        EXPECT_NE(text.find(std::string("\"") + c.field + "\""), std::string::npos) << text;
    }
    // The values the stages use load.
    EXPECT_NE(Make<GimmickBouncePad>(kPad), nullptr);
    // A force of 80 and a full turn backwards still load, where 81 and 400 above are refused.
    EXPECT_NE(Make<GimmickWind>(R"({"name":"W","components":[{"type":"GimmickWind","force":80,"angle":-360}]})"), nullptr);
}

}  // namespace

namespace {

// The palette's templates of the new gimmicks (what a stage author or the editor drops into a stage).
TEST_F(StageGimmickTest, EveryGimmickTemplateLoadsWithItsComponent) {
    struct Case {
        const char* address;
        const char* component;
    };
    for (const Case& c : {Case{"Stages/Parts/BouncePad.json", "GimmickBouncePad"},
                          Case{"Stages/Parts/MovingPlatform.json", "GimmickMovingPlatform"},
                          Case{"Stages/Parts/CrumbleBridge.json", "GimmickCrumbleBridge"},
                          Case{"Stages/Parts/Wind.json", "GimmickWind"}}) {
        EXPECT_EQ(TemplateLoader::Validate(c.address), std::nullopt) << c.address;
        GameObject* go = TemplateLoader::Instantiate(c.address);
        ASSERT_NE(go, nullptr) << c.address;
        bool found = false;
        // The expected component is a name in the table, so it is compared with TypeName instead
        // of using a typed lookup. Only the root's components are searched, so a gimmick placed on
        // a child would not count.
        for (const auto& comp : go->components()) found = found || comp->TypeName() == c.component;
        EXPECT_TRUE(found) << c.address;
    }
}

}  // namespace
