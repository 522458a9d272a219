/*
 * Checks the placeholder formatter and the texts that count up to a number. A count takes a
 * format, a target, a duration and an optional completion callback, and the tests step fixed
 * frames to look at it midway and after its end. The value a text holds carries over, so a later
 * count starts from it. An inactive text skips the animation and finishes inside the call.
 */
#include "EngineFixture.h"
#include "ui/CompositeFormat.h"
#include "ui/TextWithCountUp.h"
#include "ui/TextWithCountUpFloat.h"
#include "ui/TextWithCountUpInfiniteFloat.h"
#include "ui/TextWithCountUpInt.h"

#include <string>
#include <vector>

using MyLib::CompositeFormat;
using MyLib::InfiniteFloat;

class CountUpTextTest : public EngineFixture {
protected:
    // Builds a text of the wanted kind on an active object of its own; tests that need it hidden
    // deactivate it themselves.
    template <class T>
    T* Make() {
        return Engine::GameObject::Create("Text")->AddComponent<T>();
    }
};

TEST(CompositeFormatTest, FillsThePlaceholderWithTheStandardForms) {
    struct Case {
        const char* format;
        int64_t value;
        const char* expected;
    };
    // Doubled braces come out as one literal brace, and a placeholder other than {0} is left as
    // written, since there is only one argument.
    const Case cases[] = {
        {"+{0}", 25, "+25"},
        {"Lv {0}", 3, "Lv 3"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:#,0}", -9876543, "-9,876,543"},
        {"{0:D2}:{0:D2}", 5, "05:05"},
        {"{0:F1}", 999999999, "999999999.0"},
        {"{{0}} {0}", 7, "{0} 7"},
        {"{1} {0}", 7, "{1} 7"},
    };
    for (const auto& k : cases) EXPECT_EQ(CompositeFormat::Format(k.format, k.value), k.expected) << k.format;
    EXPECT_EQ(CompositeFormat::Format("{0}", 0.5f), "0.5");
    EXPECT_EQ(CompositeFormat::Format("{0:F2}", 2.5f), "2.50");
    // A string argument is inserted as it is: the N2 form applies to numbers only.
    EXPECT_EQ(CompositeFormat::Format("x{0:N2}", std::string("1.2K")), "x1.2K");
}

TEST_F(CountUpTextTest, IntCountReachesTheTargetAndTheNextCountStartsThere) {
    auto* t = Make<MyLib::TextWithCountUpInt>();
    t->ChangeValue("+{0}", 10);
    EXPECT_EQ(t->text, "+10");
    int done = 0;
    t->CountUpAnimation("+{0}", 110, 1.0f, [&] { ++done; });
    // Half of the 60 frames, so the value must lie strictly between both ends.
    Frames(30, 1.0 / 60.0);
    EXPECT_GT(t->value, 10);
    EXPECT_LT(t->value, 110);
    Frames(31, 1.0 / 60.0);
    EXPECT_EQ(t->text, "+110");
    EXPECT_EQ(done, 1);
    t->CountUpAnimation("{0}", 100, 1.0f);
    // Read without running a frame: the start number is shown by the call itself, in the new
    // format.
    EXPECT_EQ(t->text, "110");  // starts from the number shown last
}

TEST_F(CountUpTextTest, AHiddenTextShowsTheEndAndCallsBackBeforeReturning) {
    auto* t = Make<MyLib::TextWithCountUpInt>();
    t->gameObject()->SetActive(false);
    int done = 0;
    t->CountUpAnimation("{0} coins", 500, 1.0f, [&] { ++done; });
    EXPECT_EQ(t->text, "500 coins");
    EXPECT_EQ(done, 1);
    // No frame runs in this test, so the text, the callback and the stopped timer all result from
    // the call alone.
    EXPECT_FALSE(t->timerHandle.IsRunning());
    EXPECT_EQ(t->value, 500);
}

// A float has 24 significant bits, so 16777217 (2^24 + 1) falls halfway between two floats and
// rounds to the even one, 16777216. The int count ends on that value, one short of its target.
TEST_F(CountUpTextTest, AnIntCountAboveTwoToThe24EndsOnTheNearestFloat) {
    auto* t = Make<MyLib::TextWithCountUpInt>();
    t->CountUpAnimation("{0}", 16777217, 0.1f);
    Frames(10, 1.0 / 60.0);
    EXPECT_EQ(t->value, 16777216);
}

TEST_F(CountUpTextTest, FloatCountShowsFractionsAndEndsOnOne) {
    auto* t = Make<MyLib::TextWithCountUpFloat>();
    std::vector<float> seen;
    t->CountUpAnimation("{0}", 1.0f, 1.0f);
    for (int i = 0; i < 61; ++i) {
        Frames(1, 1.0 / 60.0);
        seen.push_back(t->value);
    }
    // Index 20 is the state after 21 of 60 frames, about a third of the way, where an integer
    // count would show only 0 or 1.
    EXPECT_GT(seen[20], 0.0f);
    EXPECT_LT(seen[20], 1.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(t->text, "1");
}

TEST_F(CountUpTextTest, PlainCountUpShowsTheExactTargetAtTheEnd) {
    auto* t = Make<MyLib::TextWithCountUp>();
    // This kind takes its start as an argument and reaches 16777217 exactly, unlike the int count
    // above.
    t->CountUpAnimation("{0}", 0, 16777217, 0.2f);
    Frames(20, 1.0 / 60.0);
    EXPECT_EQ(t->text, "16777217");
}

TEST_F(CountUpTextTest, BigNumberTextUsesTheConfiguredForm) {
    auto* t = Make<MyLib::TextWithCountUpInfiniteFloat>();
    const InfiniteFloat n = InfiniteFloat::CreateInstance(1234.0f, 0);
    t->ChangeValue("{0}", n);
    EXPECT_EQ(t->text, "1.2K");
    t->isFloat = false;
    // Without fractions the number is rounded, not cut: 12.96 gives 13.
    t->ChangeValue("{0}", InfiniteFloat::CreateInstance(12.96f, 0));
    EXPECT_EQ(t->text, "13");
    t->isChineseNumerals = true;
    t->ChangeValue("{0}", InfiniteFloat::CreateInstance(5000.0f, 0));
    EXPECT_EQ(t->text, "5000");
    t->isFloat = true;
    // 12345678 / 10000 is 1234.5678. The one decimal is cut here, as rounding would give 1234.6.
    t->ChangeValue("{0}", InfiniteFloat(12345678ull));
    EXPECT_EQ(t->text, "1234.5万");
}

TEST_F(CountUpTextTest, BigNumberCountEndsExactlyOnItsTarget) {
    auto* t = Make<MyLib::TextWithCountUpInfiniteFloat>();
    t->ChangeValue("+{0}", InfiniteFloat::Zero());
    // 2.5 × 10^16 is 25 × 10^15, hence the 25.0Q at the end. The 1.5 × 10^18 further down is shown
    // with an exponent instead.
    const InfiniteFloat target = InfiniteFloat::CreateInstance(2.5f, 16);
    t->CountUpAnimation("+{0}", target, 0.5f);
    Frames(15, 1.0 / 60.0);
    EXPECT_TRUE(t->value < target);
    Frames(16, 1.0 / 60.0);
    EXPECT_EQ(t->value, target);
    EXPECT_EQ(t->text, "+25.0Q");
    // Hidden: the end at once.
    t->gameObject()->SetActive(false);
    t->CountUpAnimation("{0}", InfiniteFloat::CreateInstance(1.5f, 18), 1.0f);
    EXPECT_EQ(t->text, "1.5e18");
}
