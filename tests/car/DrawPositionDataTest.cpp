/*
 * Exercises a store of drawn strokes from opening to reset, together with the static helpers that
 * walk along a list of points. BeginDraw opens a stroke, Drawing or DrawingSimple feeds it finger
 * positions, and EndDraw closes it so that the next stroke takes the following index. While a
 * stroke is open its last point is provisional and follows the finger, and the points before it
 * are fixed. The static helpers receive points, a count and in some cases a length as arguments,
 * so they are checked on hand-written lists without a store.
 */
#include "car/DrawPositionData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

using Engine::Vector3;
using Tavik::Utilities::Draw::DrawPositionData;

namespace {

// Absolute tolerance per coordinate. The long stroke below allows 1e-4 instead for its spacings.
constexpr float kEps = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// The spacing of 0.1 set here decides the point counts and positions expected in the stroke tests,
// so changing it means recalculating them.
DrawPositionData NewStore() {
    DrawPositionData d;
    d.Initialize(0.1f);
    return d;
}

// The three-point L of the interpolation cases: (0,0,0) → (1,0,0) → (1,1,0), length 2.
const std::vector<Vector3> kL{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

}  // namespace

// The first point is the fixed start and the second is the provisional end, which has not moved
// yet. The count is therefore 2 from the beginning, and a stroke without movement still has both
// ends.
TEST(DrawPositionData, ABeginningStrokeIsTwoIdenticalPointsOfLengthZero) {
    auto d = NewStore();
    d.BeginDraw({2, 3, 0});
    ASSERT_EQ(d.GetPositionCount(0), 2);
    ExpectNear(d.GetPositions(0)[0], {2, 3, 0});
    ExpectNear(d.GetPositions(0)[1], {2, 3, 0});
    EXPECT_EQ(d.GetLength(0), 0.0f);
}

// One call can fix several points: from 0 to 0.35 there is room for three full spacings, and the
// remaining 0.05 lies between the last fixed point and the finger. The return value tells whether
// a point was fixed.
TEST(DrawPositionData, AFastFingerFixesPointsExactlyOneSpacingApartOnTheLineTowardsIt) {
    auto d = NewStore();
    d.BeginDraw({0, 0, 0});
    EXPECT_TRUE(d.Drawing({0.35f, 0, 0}));
    ASSERT_EQ(d.GetPositionCount(0), 5);  // start, 0.1, 0.2, 0.3, finger
    const auto& p = d.GetPositions(0);
    for (int k = 0; k < 4; ++k) ExpectNear(p[static_cast<size_t>(k)], {0.1f * static_cast<float>(k), 0, 0});
    ExpectNear(p[4], {0.35f, 0, 0});

    // A small move fixes nothing: only the moving last point follows the finger.
    EXPECT_FALSE(d.Drawing({0.35f, 0.05f, 0}));
    // The finger is about 0.07 from the last fixed point (0.3, 0), which is less than one spacing,
    // so the count stays at 5.
    EXPECT_EQ(d.GetPositionCount(0), 5);
    ExpectNear(d.GetPositions(0)[4], {0.35f, 0.05f, 0});

    // Turning a corner: the next points run from the last fixed point (0.3, 0) towards the finger.
    EXPECT_TRUE(d.Drawing({0.3f, 0.25f, 0}));
    // The distance of 0.25 from (0.3, 0) fits two more fixed points, so 5 becomes 7. The first of
    // them takes index 4, where the provisional point was, and the finger moves to index 6.
    ASSERT_EQ(d.GetPositionCount(0), 7);
    ExpectNear(d.GetPositions(0)[4], {0.3f, 0.1f, 0});
    ExpectNear(d.GetPositions(0)[5], {0.3f, 0.2f, 0});
    ExpectNear(d.GetPositions(0)[6], {0.3f, 0.25f, 0});
}

TEST(DrawPositionData, ALongStrokeGrowsTheLiveArrayAndKeepsEverySpacing) {
    auto d = NewStore();
    d.BeginDraw({0, 0, 0});
    // A circle-ish path of many small steps: 1200 fixed points force two doublings of the array.
    Vector3 finger{0, 0, 0};
    // The finger ends at x = 120, and points 0.1 apart gain at most 0.1 in x each, so the stroke
    // needs well over 1024 of them.
    for (int i = 1; i <= 12000; ++i) {
        float a = static_cast<float>(i) * 0.01f;
        finger = {a, std::sin(a) * 2.0f, 0};
        d.Drawing(finger);
    }
    const int n = d.GetPositionCount(0);
    ASSERT_GT(n, 1024);
    // The live array is longer than the stroke and has at least one spare slot, so its size must
    // not be taken for the number of points.
    EXPECT_GE(d.drawPositionArray.size(), static_cast<size_t>(n + 1));
    const auto& p = d.GetPositions(0);
    // The last pair is left out because it ends at the provisional point, whose distance is
    // checked separately as less than one spacing.
    for (int i = 1; i < n - 1; ++i)
        ASSERT_NEAR(glm::distance(p[static_cast<size_t>(i - 1)], p[static_cast<size_t>(i)]), 0.1f, 1e-4f) << i;
    EXPECT_LT(glm::distance(p[static_cast<size_t>(n - 2)], p[static_cast<size_t>(n - 1)]), 0.1f);
    ExpectNear(p[static_cast<size_t>(n - 1)], finger);
}

// A move shorter than the spacing fixes nothing, as with Drawing. A longer one fixes a single
// point at the finger without filling the gap, so 0 to 0.35 gives start, fixed point and
// provisional point, the last two coinciding.
TEST(DrawPositionData, DrawingSimpleFixesTheFingerPositionItself) {
    auto d = NewStore();
    d.BeginDraw({0, 0, 0});
    EXPECT_FALSE(d.DrawingSimple({0.05f, 0, 0}));
    EXPECT_TRUE(d.DrawingSimple({0.35f, 0, 0}));
    ASSERT_EQ(d.GetPositionCount(0), 3);
    ExpectNear(d.GetPositions(0)[1], {0.35f, 0, 0});
    ExpectNear(d.GetPositions(0)[2], {0.35f, 0, 0});
}

TEST(DrawPositionData, EndDrawKeepsAnExactCopyAndTheNextStrokeGetsTheNextIndex) {
    auto d = NewStore();
    d.BeginDraw({1, 1, 0});
    d.Drawing({1.25f, 1, 0});
    d.EndDraw();
    EXPECT_EQ(d.drawCounter, 1);
    EXPECT_EQ(d.drawPositionCount, 0);
    // The start, 1.1, 1.2 and the finger at 1.25 make four points. The length of 0.25 includes the
    // short last piece.
    ASSERT_EQ(d.GetPositions(0).size(), 4u);  // the finished stroke's own array, exactly its points
    EXPECT_NEAR(d.GetLength(0), 0.25f, kEps);

    d.BeginDraw({5, 5, 0});
    d.Drawing({5, 5.5f, 0});
    // Here the distance is five whole spacings, so the fifth fixed point falls on the finger:
    // start, five fixed points and the provisional one make 7, while the length remains 0.5.
    EXPECT_EQ(d.GetPositionCount(1), 7);
    EXPECT_EQ(d.GetPositions(0).size(), 4u);  // the first stroke is untouched by the live array
    d.EndDraw();
    EXPECT_EQ(d.drawCounter, 2);
    EXPECT_NEAR(d.GetLength(1), 0.5f, kEps);

    d.EndDraw();  // nothing open: no empty stroke appears
    EXPECT_EQ(d.drawCounter, 2);
    // Resetting drops the finished strokes as well as the counter, so index 0 is out of range
    // again.
    d.AllReset();
    EXPECT_EQ(d.drawCounter, 0);
    EXPECT_THROW(d.GetPositions(0), std::out_of_range);
}

TEST(DrawPositionData, MoveShiftZeroOriginMovesTheWholeStrokeByItsFirstPoint) {
    auto d = NewStore();
    d.BeginDraw({3, -2, 0});
    d.Drawing({3.2f, -1.9f, 0});
    d.EndDraw();
    // A separate vector keeps the old coordinates for comparison once the stroke has been shifted.
    std::vector<Vector3> before = d.GetPositions(0);
    d.MoveShiftZeroOrigin(0);
    const auto& after = d.GetPositions(0);
    ExpectNear(after[0], {0, 0, 0});
    for (size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], before[i] - Vector3(3, -2, 0));
    // Only finished strokes can be shifted.
    d.BeginDraw({0, 0, 0});
    // Index 1 belongs to the stroke still being drawn, which does not count as finished until
    // EndDraw.
    EXPECT_THROW(d.MoveShift(1, {1, 0, 0}), std::out_of_range);
}

// The fraction applies to the length and not to the point index: 0.75 of length 2 is 1.5, which is
// the whole first leg plus half of the second. Fractions outside 0 to 1 give the nearer end.
TEST(DrawPositionData, LerpFollowsTheArcLength) {
    struct Case {
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}},    {0.25f, {0.5f, 0, 0}},
        {0.5f, {1, 0, 0}},  {0.75f, {1, 0.5f, 0}}, {1.0f, {1, 1, 0}}, {3.0f, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(DrawPositionData::Lerp(kL, 3, 2.0f, c.t), c.expected);
    }
    // The count argument governs and not the size of the list: with 1 only the first point is
    // used, and with 0 the call throws although kL holds three points.
    ExpectNear(DrawPositionData::Lerp(kL, 1, 0.0f, 0.5f), {0, 0, 0});
    EXPECT_THROW(DrawPositionData::Lerp(kL, 0, 2.0f, 0.5f), std::out_of_range);
}

// Dividing by the zero length would give NaN, which would then spread to the coordinates.
TEST(DrawPositionData, LerpOfAStrokeOfLengthZeroGivesItsPointNotNaN) {
    const std::vector<Vector3> same{{1, 2, 0}, {1, 2, 0}, {1, 2, 0}};
    Vector3 p = DrawPositionData::Lerp(same, 3, 0.0f, 0.5f);
    ExpectNear(p, {1, 2, 0});
    std::vector<Vector3> got;
    DrawPositionData::LerpSplit(3, same, 3, 0.0f, [&](int, const Vector3& q) { got.push_back(q); });
    ASSERT_EQ(got.size(), 4u);
    for (const auto& q : got) ExpectNear(q, {1, 2, 0});
}

// A split of n gives callbacks numbered 0 to n, one more than the number of steps. With fewer than
// two points the split no longer matters: one point gives one call and an empty list gives none.
TEST(DrawPositionData, LerpSplitCallsBackAtEqualArcLengthSteps) {
    using Calls = std::vector<std::pair<int, Vector3>>;
    auto run = [](int split, const std::vector<Vector3>& pts, float length) {
        Calls calls;
        DrawPositionData::LerpSplit(split, pts, static_cast<int>(pts.size()), length,
                                    [&](int k, const Vector3& p) { calls.emplace_back(k, p); });
        return calls;
    };
    struct Case {
        const char* name;
        int split;
        std::vector<Vector3> pts;
        float length;
        Calls expected;
    };
    const std::vector<Vector3> twoSame{{4, 4, 0}, {4, 4, 0}};
    const Case cases[] = {
        {"four steps on the L", 4, kL, 2.0f,
         {{0, {0, 0, 0}}, {1, {0.5f, 0, 0}}, {2, {1, 0, 0}}, {3, {1, 0.5f, 0}}, {4, {1, 1, 0}}}},
        {"one step: both ends", 1, kL, 2.0f, {{0, {0, 0, 0}}, {1, {1, 1, 0}}}},
        {"no steps: the first point only", 0, kL, 2.0f, {{0, {0, 0, 0}}}},
        {"a single point", 3, {{7, 0, 0}}, 0.0f, {{0, {7, 0, 0}}}},
        {"no points", 3, {}, 0.0f, {}},
        {"two coinciding points", 3, twoSame, 0.0f, {{0, {4, 4, 0}}, {1, {4, 4, 0}}, {2, {4, 4, 0}}, {3, {4, 4, 0}}}},
        // A length larger than the points' own: the inner steps that fall past the end are skipped.
        {"length past the end", 4, kL, 4.0f, {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {4, {1, 1, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calls got = run(c.split, c.pts, c.length);
        // Stops before the loop when the counts differ, since the loop indexes both lists. With
        // length 4 on the L, step 3 falls at distance 3, beyond the end at 2, so the numbers
        // received run 0, 1, 2, 4.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.expected[i].first);
            ExpectNear(got[i].second, c.expected[i].second);
        }
    }
}

// Each segment has to limit the projection to its own ends. For (0.2, 1) the first leg offers
// (0.2, 0) at distance 1 and the second its end (0.5, 0.5) at about 0.58, so the second wins.
TEST(DrawPositionData, NearestPointStaysOnTheStroke) {
    struct Case {
        Vector3 p;
        Vector3 expected;
    };
    // Short segments: a far point projects onto the end of the stroke, never past it.
    const std::vector<Vector3> shortL{{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}};
    const Case cases[] = {
        {{0.2f, 1, 0}, {0.5f, 0.5f, 0}},  // closest to the corner's second leg end
        {{0.25f, -1, 0}, {0.25f, 0, 0}},  // on the first leg
        {{3, 0.25f, 0}, {0.5f, 0.25f, 0}},
        {{3, 3, 0}, {0.5f, 0.5f, 0}},  // beyond the end: the end point itself
        {{-2, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        ExpectNear(DrawPositionData::NearestPointOnLinesSegment(shortL, 3, c.p), c.expected);
    }
    ExpectNear(DrawPositionData::NearestPointOnLinesSegment(shortL, 1, {9, 9, 0}), {0, 0, 0});
    EXPECT_THROW(DrawPositionData::NearestPointOnLinesSegment(shortL, 0, {0, 0, 0}), std::out_of_range);
}

// The spacing is kept squared, so 0.25 is stored as 0.0625. An object that refused a value can
// still be initialized with a valid one.
TEST(DrawPositionData, ANonPositiveSpacingIsRefused) {
    DrawPositionData d;
    EXPECT_THROW(d.Initialize(0.0f), std::invalid_argument);
    EXPECT_THROW(d.Initialize(-0.1f), std::invalid_argument);
    d.Initialize(0.25f);
    EXPECT_FLOAT_EQ(d.drawUpdateDistance2, 0.0625f);
}
