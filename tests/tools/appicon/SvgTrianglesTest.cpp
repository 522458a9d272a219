// The icon's SVG keeps what the renderer drew: a shape's triangles become one path, a gradient stays
// one gradient running the right way, different colours stay apart, and what a vector picture cannot
// hold (textures) is refused.
#include "appicon/SvgTriangles.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

SDL_Vertex V(float x, float y, SDL_Color c) { return SDL_Vertex{{x, y}, c, {0, 0}}; }

int Count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// A 100 × 100 pixel square as two triangles, `top` colour along y = 0 and `bottom` along y = 100.
std::vector<SDL_Vertex> Square(float x0, SDL_Color top, SDL_Color bottom) {
    return {V(x0, 0, top), V(x0 + 100, 0, top), V(x0 + 100, 100, bottom),
            V(x0, 0, top), V(x0 + 100, 100, bottom), V(x0, 100, bottom)};
}

TEST(SvgTrianglesTest, AShapesTrianglesBecomeOnePathAndAGradientKeepsItsDirectionAndEnds) {
    AppIcon::SvgTriangles svg;
    ASSERT_TRUE(svg.Add(nullptr, Square(0, {58, 134, 255, 255}, {189, 224, 254, 255}), nullptr));
    EXPECT_EQ(svg.TriangleCount(), 2u);
    EXPECT_EQ(svg.PathCount(), 1u);
    const std::string text = svg.Write(100, 100);
    EXPECT_EQ(Count(text, "<linearGradient"), 1);
    // Vertical, from the top colour to the bottom one, across the whole square.
    EXPECT_NE(text.find("x1=\"50\" y1=\"0\" x2=\"50\" y2=\"100\""), std::string::npos) << text;
    EXPECT_NE(text.find("stop-color=\"#3a86ff\""), std::string::npos) << text;
    EXPECT_NE(text.find("stop-color=\"#bde0fe\""), std::string::npos) << text;
}

TEST(SvgTrianglesTest, ColoursAndOpacityStayApartInDrawingOrder) {
    AppIcon::SvgTriangles svg;
    const SDL_Color red{229, 72, 77, 255}, glass{191, 227, 242, 128};
    auto a = Square(0, red, red), b = Square(100, glass, glass), c = Square(200, red, red);
    for (auto* batch : {&a, &b, &c}) ASSERT_TRUE(svg.Add(nullptr, *batch, nullptr));
    ASSERT_EQ(svg.PathCount(), 3u);  // the second red square is drawn over the glass: its own path
    const std::string text = svg.Write(400, 400);
    EXPECT_EQ(Count(text, "<linearGradient"), 0);
    const std::regex order("fill=\"#e5484d\"[^\\n]*\\n<path fill=\"#bfe3f2\" fill-opacity=\"0.5\" d=[^\\n]*\\n<path fill=\"#e5484d\"");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
    // Opaque paths are outlined in their own colour (no seams where shapes meet); translucent ones not.
    EXPECT_EQ(Count(text, "stroke=\"#e5484d\""), 2);
    EXPECT_EQ(Count(text, "stroke=\"#bfe3f2\""), 0);
}

TEST(SvgTrianglesTest, ColoursThatAreNoSingleRampSplitAndEveryTriangleWindsTheSameWay) {
    AppIcon::SvgTriangles svg;
    const SDL_Color dark{0, 0, 0, 255}, light{255, 255, 255, 255};
    // A fan round a light centre: each triangle is a ramp, together they are a peak, not one plane.
    const std::vector<int> fan = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    const std::vector<SDL_Vertex> peak = {V(0, 0, dark), V(100, 0, dark), V(100, 100, dark), V(0, 100, dark),
                                          V(50, 50, light)};
    ASSERT_TRUE(svg.Add(nullptr, peak, &fan));
    EXPECT_EQ(svg.TriangleCount(), 4u);
    EXPECT_GT(svg.PathCount(), 1u);

    // One clockwise and one counter-clockwise triangle of one colour: written with the same winding,
    // so that a viewer's non-zero fill never cancels where they overlap.
    AppIcon::SvgTriangles windings;
    const SDL_Color c{10, 20, 30, 255};
    ASSERT_TRUE(windings.Add(nullptr, {V(0, 0, c), V(10, 0, c), V(0, 10, c), V(0, 0, c), V(0, 10, c), V(10, 0, c)}, nullptr));
    const std::string text = windings.Write(10, 10);
    EXPECT_EQ(Count(text, "M0 0L10 0L0 10Z"), 2) << text;
}

TEST(SvgTrianglesTest, TexturedBatchesAreRefusedAndFlatTrianglesDropped) {
    AppIcon::SvgTriangles svg;
    const SDL_Color c{255, 255, 255, 255};
    const std::vector<SDL_Vertex> tri = {V(0, 0, c), V(10, 0, c), V(0, 10, c)};
    EXPECT_FALSE(svg.Add(reinterpret_cast<SDL_Texture*>(&svg), tri, nullptr));
    EXPECT_TRUE(svg.Add(nullptr, {V(0, 0, c), V(5, 5, c), V(10, 10, c)}, nullptr));  // no area
    EXPECT_EQ(svg.TriangleCount(), 0u);
    EXPECT_EQ(svg.PathCount(), 0u);
}

}  // namespace
