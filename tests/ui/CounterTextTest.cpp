/*
 * Checks a counter that keeps two numbers: the model amount, which changes and is clamped at once,
 * and the animated one, which the text shows while it counts towards the model. The tests stop at
 * known fractions of a count and compare the two. A new count takes over from the animated number,
 * not from the model.
 */
#include "EngineFixture.h"
#include "engine/gui/Text.h"
#include "progression/PercentText.h"
#include "ui/CounterText.h"

using MyLib::CounterText;

class CounterTextTest : public EngineFixture {
protected:
    // The text component is wired by hand before Init, which writes the first number into it.
    template <class T = CounterText>
    T* Make() {
        auto* go = Engine::GameObject::Create("Counter");
        auto* c = go->AddComponent<T>();
        c->_countText = go->AddComponent<Engine::Text>();
        return c;
    }
    static std::string Shown(const CounterText* c) { return c->CountText()->text; }
};

TEST_F(CounterTextTest, TheModelChangesAtOnceWhileTheShownNumberCounts) {
    auto* c = Make();
    c->Init(1500, 0, 999999999);
    EXPECT_EQ(Shown(c), "1500");
    int done = 0;
    c->AddValueWithAnime(-300, 0.5f, [&] { ++done; });
    EXPECT_EQ(c->Value(), 1200);
    // 15 of 30 frames: halfway from 1500 to 1200 is 1350.
    Frames(15, 1.0 / 60.0);
    EXPECT_EQ(c->AnimeValue(), 1350);
    EXPECT_EQ(Shown(c), "1350");
    EXPECT_EQ(done, 0);
    Frames(15, 1.0 / 60.0);
    EXPECT_EQ(Shown(c), "1200");
    EXPECT_EQ(done, 1);
}

TEST_F(CounterTextTest, ASecondCountStartsFromTheNumberShownAndDropsTheFirstCompletion) {
    auto* c = Make();
    c->Init(1000, 0, 999999999);
    int first = 0;
    c->AddValueWithAnime(-1000, 1.0f, [&] { ++first; });
    Frames(30, 1.0 / 60.0);
    ASSERT_EQ(c->AnimeValue(), 500);
    // The model is already 0 here, so adding 100 makes it 100, while the shown number goes on from
    // 500.
    c->AddValueWithAnime(100, 1.0f);
    EXPECT_EQ(c->Value(), 100);
    Frames(30, 1.0 / 60.0);
    EXPECT_EQ(c->AnimeValue(), 300);  // half way from 500 to 100
    Frames(40, 1.0 / 60.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Shown(c), "100");
}

// SetValue(-5) stores 0 in the model and shows 0, but the animated number keeps -5. The next count
// therefore runs from -5 to 0 + 10 = 10, and its first text is -5.
TEST_F(CounterTextTest, AnOutOfRangeSetShowsTheClampedNumberButCountsFromTheArgument) {
    auto* c = Make();
    c->Init(50, 0, 100);
    c->SetValue(-5);
    EXPECT_EQ(Shown(c), "0");
    EXPECT_EQ(c->AnimeValue(), -5);
    c->AddValueWithAnime(10, 1.0f);
    EXPECT_EQ(c->Value(), 10);
    EXPECT_EQ(Shown(c), "-5");
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(Shown(c), "10");
}

TEST_F(CounterTextTest, BigTotalsCountExactlyToTheLastCoin) {
    auto* c = Make();
    c->Init(999999990, 0, 999999999);
    // The sum 1000000015 is clamped to 999999999. A float near that size steps by 64 and could not
    // hold this total, so the count must not end on a float.
    c->AddValueWithAnime(25, 0.3f);
    Frames(20, 1.0 / 60.0);
    EXPECT_EQ(c->Value(), 999999999);
    EXPECT_EQ(Shown(c), "999999999");
    // Halves round to the even neighbour.
    EXPECT_EQ(CounterText::CountStep(0, 5, 0.5f), 2);
    // Half of 5 is 2.5 and goes down to 2; half of 7 is 3.5 and goes up to 4.
    EXPECT_EQ(CounterText::CountStep(0, 7, 0.5f), 4);
}

TEST_F(CounterTextTest, PercentTextWritesAWholePercentage) {
    auto* p = Make<Project::Game::PercentText>();
    p->Init(40, 0, 100);
    EXPECT_EQ(Shown(p), "40%");
    // 40 + 80 is clamped to 100 before the count starts.
    p->AddValueWithAnime(80, 1.0f);
    Frames(61, 1.0 / 60.0);
    EXPECT_EQ(Shown(p), "100%");
}
