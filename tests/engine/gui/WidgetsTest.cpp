// Widgets: image fill geometry, button tint and interactable gating by canvas groups, text that is
// not rasterised again while it does not change.
#include "GuiFixture.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Text.h"
#include "engine/render/Font.h"

using namespace Engine;

namespace {
float CoveredArea(const std::vector<UIVertex>& v, const std::vector<int>& idx) {
    float a = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 p = v[static_cast<size_t>(idx[i])].position, q = v[static_cast<size_t>(idx[i + 1])].position,
                      r = v[static_cast<size_t>(idx[i + 2])].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}
}  // namespace

class WidgetsTest : public GuiFixture {};

TEST_F(WidgetsTest, FilledImagesCoverTheirFillAmount) {
    auto* image = Box("Gauge", {0, 0}, {200, 100})->GetComponent<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Horizontal, 1, 0.6f}, {FillMethod::Vertical, 0, 0.5f},
                 {FillMethod::Radial360, 2, 0.25f},   {FillMethod::Radial360, 0, 0.8f},  {FillMethod::Radial360, 3, 1.0f}};
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        std::vector<UIVertex> v;
        std::vector<int> idx;
        image->Populate(v, idx, 1);
        // A radial sweep covers the share of the rectangle's area that its angle covers only for a
        // square; for this 2:1 box check the quarter and the whole exactly, the rest roughly.
        const float want = 200 * 100 * c.amount;
        const float tolerance = c.method == FillMethod::Radial360 && c.amount != 0.25f && c.amount != 1.0f ? want * 0.2f : 1.0f;
        EXPECT_NEAR(CoveredArea(v, idx), want, tolerance) << static_cast<int>(c.method) << " " << c.amount;
    }
    // The right-origin horizontal fill sits against the right edge.
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 1;
    image->fillAmount = 0.5f;
    std::vector<UIVertex> v;
    std::vector<int> idx;
    image->Populate(v, idx, 1);
    for (const auto& p : v) EXPECT_GE(p.position.x, -1e-4f);
    image->fillAmount = 0;
    v.clear(), idx.clear();
    image->Populate(v, idx, 1);
    EXPECT_TRUE(idx.empty());
}

TEST_F(WidgetsTest, ButtonTintsByStateAndCanvasGroupsGateIt) {
    auto* go = Box("Button", {0, 0}, {200, 100});
    auto* button = go->AddComponent<Button>();
    button->colors.fadeDuration = 0;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* image = go->GetComponent<Image>();
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.normalColor);
    Press({375, 667});
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    Release({375, 667});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint, button->colors.highlightedColor);

    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, button->colors.disabledColor);
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable, or whose alpha is 0, disables what is below it.
    button->interactable = true;
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Frames(1);
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    group->alpha = 0;
    EXPECT_FALSE(button->IsInteractable());
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    group->alpha = 0.5f;
    Press({375, 667});
    Release({375, 667});
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, UnchangedTextIsRasterisedOnce) {
    auto* go = Box("Label", {0, 0}, {300, 60});
    go->GetComponent<Image>()->setEnabled(false);
    auto* text = go->AddComponent<Text>();
    text->text = "Coins 120";
    text->fontSize = 30;
    Frames(1);
    const int64_t first = TextImage::rasterCount();
    Frames(10);
    EXPECT_EQ(TextImage::rasterCount(), first);
    EXPECT_GT(text->preferredSize().x, 60);
    text->text = "Coins 121\nBest 300";
    Frames(3);
    EXPECT_EQ(TextImage::rasterCount(), first + 1);
    EXPECT_EQ(text->lineCount(), 2);
}
