/*
 * Arranges the active children of an object in equal cells. ColumnCount turns the group's width
 * into a number of columns, and ApplyLayout uses that number to count the rows, optionally set the
 * group's own height, and then write anchors, size and anchored position into each child. It
 * changes only those fields of the children: a child's Transform follows when the child's own
 * RectTransform::ApplyLayout runs, so that has to come after this one.
 */
#include "engine/gui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/RectTransform.h"

namespace Engine {

REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup") {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("padding", &GridLayoutGroup::padding);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
    t.Field("fitHeight", &GridLayoutGroup::fitHeight);
}

int GridLayoutGroup::ColumnCount() const {
    if (constraintCount > 0) return constraintCount;
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    const float width = rt ? rt->rect().width : 0;
    // One spacing is added because n columns have only n - 1 gaps: width 320 with cells of 100,
    // spacing 10 and no padding gives 330 / 110 = 3 columns.
    const float room = width - padding.x - padding.y + spacing.x;
    // At least one column comes back even for a group narrower than a cell, as ApplyLayout divides
    // by the result.
    return std::max(1, static_cast<int>(std::floor(room / std::max(1e-3f, cellSize.x + spacing.x))));
}

void GridLayoutGroup::ApplyLayout() {
    RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> items;
    for (const auto& child : transform().ownedChildren())
        if (child->activeSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);
    const int cols = ColumnCount();
    // Rounds up, so a part-filled last row counts: 7 items in 3 columns make 9 / 3 = 3 rows, and
    // no items make 0.
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    if (fitHeight) {
        const float h = padding.z + padding.w + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
        self->SetSizeWithCurrentAnchors(1, h);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // Anchored to the top-left corner with y pointing up, so rows go down through negative y.
        // The pivot terms move from the cell's corner to the child's pivot: with cells of 100,
        // spacing 10, no padding, 3 columns and a centred pivot, item 4 (column 1, row 1) lands at
        // (160, -160).
        rt->anchoredPosition = {padding.x + static_cast<float>(col) * (cellSize.x + spacing.x) + rt->pivot.x * cellSize.x,
                                -(padding.z + static_cast<float>(row) * (cellSize.y + spacing.y) + (1 - rt->pivot.y) * cellSize.y)};
    }
}

}  // namespace Engine
