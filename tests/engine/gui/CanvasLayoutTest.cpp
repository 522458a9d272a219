// Canvas layout: the canvas spans the screen in canvas units; anchors, pivots and sizes place
// rectangles on screen at every screen size.
#include "GuiFixture.h"
#include "engine/gui/CanvasScaler.h"

using namespace Engine;

class CanvasLayoutTest : public GuiFixture {};

TEST_F(CanvasLayoutTest, TallScreenWithWidthMatchKeepsTheWidthAndGrowsTheHeight) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0;
    canvas->Layout(1080, 2340);
    EXPECT_NEAR(canvas->scaleFactor(), 1.44f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 750, 1e-3f);
    EXPECT_NEAR(canvas->size().y, 2340 / 1.44f, 1e-2f);

    // A bar across the bottom, 100 units tall, 20 units in from each side.
    auto* bar = Box("Bar", {0, 0}, {-40, 100});
    auto* rt = bar->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    canvas->Layout(1080, 2340);
    Vector2 c[4];
    rt->GetScreenCorners(c);
    EXPECT_NEAR(c[0].x, 20 * 1.44f, 1e-2f);
    EXPECT_NEAR(c[0].y, 0, 1e-2f);
    EXPECT_NEAR(c[2].x, 1080 - 20 * 1.44f, 1e-2f);
    EXPECT_NEAR(c[2].y, 144, 1e-2f);
}

TEST_F(CanvasLayoutTest, ChildRectanglesFollowTheirParentsAnchors) {
    canvas->Layout(750, 1334);
    auto* panel = Box("Panel", {0, 0}, {400, 200});
    auto* corner = Box("Corner", {0, 0}, {50, 50}, panel);
    auto* rt = corner->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    canvas->Layout(750, 1334);
    Vector2 c[4];
    rt->GetScreenCorners(c);
    EXPECT_NEAR(c[2].x, 375 + 200, 1e-3f);  // top-right of the panel
    EXPECT_NEAR(c[2].y, 667 + 100, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({560, 760}));
    EXPECT_FALSE(rt->ContainsScreenPoint({520, 760}));
}
