// GridLayoutGroup: places its active children in a grid of equal cells (cell size and spacing in
// canvas units) from the top-left corner, row by row; the column count follows the width (or is
// fixed). With fitHeight it makes its own height hold every row (scroll contents use it).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class GridLayoutGroup : public Component {
public:
    Vector2 cellSize{100, 100};  // canvas units
    Vector2 spacing{0, 0};       // canvas units
    Vector4 padding{0, 0, 0, 0}; // left, right, top, bottom, canvas units
    int constraintCount = 0;     // fixed number of columns; 0: as many as fit the width
    bool fitHeight = false;

    int ColumnCount() const;
    // Sizes the group (when fitting) and places the children; called by the canvas's layout.
    void ApplyLayout();
};

}  // namespace Engine
