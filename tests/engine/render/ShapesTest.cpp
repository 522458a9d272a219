// Outline building: ear clipping covers concave outlines exactly; round shapes get enough segments.
#include "engine/render/Tessellator.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks the tessellator by measuring its output instead of comparing exact indices. Area gives an
// outline's signed area, negative when clockwise, and TriangleArea adds up the sizes of the
// triangles made from it. Equal totals together with the expected index count show that the
// outline is covered.
float Area(const std::vector<Vector2>& o) {
    float a = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const Vector2 p = o[i], q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}
// Each triangle counts as positive, so its winding does not matter and overlaps cannot cancel out.
// The indices must come in threes.
float TriangleArea(const std::vector<Vector2>& o, const std::vector<int>& idx) {
    float a = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector2 p = o[static_cast<size_t>(idx[i])], q = o[static_cast<size_t>(idx[i + 1])], r = o[static_cast<size_t>(idx[i + 2])];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}
}  // namespace

TEST(Tessellator, TriangulatesConvexAndConcaveOutlinesOfEitherWinding) {
    const std::vector<std::vector<Vector2>> outlines = {
        {{0, 0}, {2, 0}, {2, 1}, {0, 1}},                                      // box
        {{-1, -0.4f}, {0.2f, -0.4f}, {0.2f, -0.9f}, {1.1f, 0}, {0.2f, 0.9f}, {0.2f, 0.4f}, {-1, 0.4f}},  // arrow
        {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}},                      // L, clockwise
    };
    for (const auto& o : outlines) {
        std::vector<int> idx;
        ASSERT_TRUE(Tessellator::Triangulate(o, idx));
        // An outline of n points gives n - 2 triangles: 6 indices for the box, 15 for the arrow,
        // 12 for the L.
        EXPECT_EQ(idx.size(), (o.size() - 2) * 3);
        // The L measures -5 by Area, hence the absolute value.
        EXPECT_NEAR(TriangleArea(o, idx), std::fabs(Area(o)), 1e-4f);
    }
    std::vector<int> idx;
    EXPECT_FALSE(Tessellator::Triangulate({{0, 0}, {1, 1}, {2, 2}}, idx));  // no area
}

TEST(Tessellator, RoundShapesGetSegmentsForTheirSizeOnScreen) {
    EXPECT_GE(Tessellator::SegmentsFor(2), 12);      // tiny: never fewer than 12
    EXPECT_GE(Tessellator::SegmentsFor(100), 157);  // a 200-pixel circle: at most 4 px of arc per segment
    EXPECT_LE(Tessellator::SegmentsFor(5000), 256);
    std::vector<Vector2> box;
    Tessellator::RoundedBox({2, 1}, 0.25f, 6, box);
    // Six segments need seven points at each of the four corners.
    EXPECT_EQ(box.size(), 4u * 7u);
    // The box is centred on the origin, so no point may pass 1 in x or 0.5 in y.
    for (auto p : box) EXPECT_LE(std::max(std::fabs(p.x) - 1, std::fabs(p.y) - 0.5f), 1e-5f);
}
