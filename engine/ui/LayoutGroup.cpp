/*
 * Computes where layout groups put their children, and how large a group must be to hold them.
 * Arrange counts the participating children, works out the free space inside the padding and
 * writes each rectangle through Place, while PreferredSize measures without changing anything.
 * ContentSizeFitter turns that measure into the object's own size, so it has to run before the
 * rectangle passed to Arrange is computed. Positions are worked out from the top-left corner with
 * y down, and only Place converts them to the y-up anchored form.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// ---- LayoutGroup ----

float LayoutGroup::AlignmentX() const {
    // The enum runs in rows of three, so its order matters: LowerCenter is 7, giving 7 % 3 = 1 and
    // 0.5 across, and 7 / 3 = 2 and 1 down.
    return (static_cast<int>(alignment_) % 3) * 0.5f;
}
float LayoutGroup::AlignmentY() const {
    return (static_cast<int>(alignment_) / 3) * 0.5f;
}

bool LayoutGroup::Participates(const Object* child) {
    return child->ActiveSelf() && !child->IsDestroyPending() && child->IsRect();
}

Vec2 LayoutGroup::CurrentSize(const Object* child, Vec2 parentSize) {
    // The anchor span takes its share of the parent and sizeDelta adds to it: a full stretch in a
    // parent 200 wide with a sizeDelta of -20 is 180 wide.
    const RectTransform& r = child->Rect();
    return {(r.anchorMax.x - r.anchorMin.x) * parentSize.x + r.sizeDelta.x,
            (r.anchorMax.y - r.anchorMin.y) * parentSize.y + r.sizeDelta.y};
}

void LayoutGroup::Place(Object* child, float x, float y, Vec2 size) {
    RectTransform& r = child->Rect();
    // With both anchors on one point, sizeDelta is the size itself, so later passes read back
    // exactly what is written here.
    r.anchorMin = {0.0f, 1.0f};
    r.anchorMax = {0.0f, 1.0f};
    r.sizeDelta = size;
    // Moves from the corner to the pivot and flips y. A 100 by 50 child at (10, 20) with a centred
    // pivot gets (60, -45).
    r.anchoredPosition = {x + size.x * r.pivot.x, -(y + size.y * (1.0f - r.pivot.y))};
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& rect) {
    const Object* self = GetObject();
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        n += Participates(self->Child(i)) ? 1 : 0;
    }
    if (n == 0) {
        return;
    }
    const Padding& pad = GetPadding();
    const Vec2 inner{rect.width - pad.left - pad.right, rect.height - pad.top - pad.bottom};
    // Axis 0 is x and 1 is y; from here on, one set of steps serves both rows and columns.
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    auto axis = [](Vec2 v, int a) { return a == 0 ? v.x : v.y; };
    const float mainSpace = axis(inner, main);
    const float crossSpace = axis(inner, cross);
    const bool controlMain = vertical_ ? controlHeight_ : controlWidth_;
    const bool expandMain = vertical_ ? expandHeight_ : expandWidth_;
    const bool controlCross = vertical_ ? controlWidth_ : controlHeight_;
    const bool expandCross = vertical_ ? expandWidth_ : expandHeight_;
    const float alignMain = vertical_ ? AlignmentY() : AlignmentX();
    const float alignCross = vertical_ ? AlignmentX() : AlignmentY();
    const Vec2 parentSize{rect.width, rect.height};

    // Three children in 320 units with a spacing of 10 get (320 - 20) / 3 = 100 each. The floor of
    // zero prevents negative sizes when the spacing alone overfills the room.
    const float share = std::max(0.0f, (mainSpace - spacing_ * static_cast<float>(n - 1)) / static_cast<float>(n));
    float total = spacing_ * static_cast<float>(n - 1);
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        const Object* c = self->Child(i);
        if (Participates(c)) {
            total += (controlMain && expandMain) ? share : axis(CurrentSize(c, parentSize), main);
        }
    }
    float extraPerChild = 0.0f;
    float pos = 0.0f;
    // Spare room is either split among the children or left around the whole block. When the
    // children overflow, the second branch gives a negative start unless aligned to the start: a
    // total of 400 in 320, centred, begins at -40.
    if (expandMain && !controlMain && total < mainSpace) {
        extraPerChild = (mainSpace - total) / static_cast<float>(n);
    } else {
        pos = (mainSpace - total) * alignMain;
    }
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        Object* c = self->Child(i);
        if (!Participates(c)) {
            continue;
        }
        Vec2 current = CurrentSize(c, parentSize);
        float mainSize = (controlMain && expandMain) ? share : axis(current, main);
        float crossSize = (controlCross && expandCross) ? crossSpace : axis(current, cross);
        // Each child is aligned within its own part of the spare room: with 40 extra each and
        // centre alignment, it sits 20 further on.
        float mainOffset = pos + extraPerChild * alignMain;
        float crossOffset = (crossSpace - crossSize) * alignCross;
        if (vertical_) {
            Place(c, pad.left + crossOffset, pad.top + mainOffset, {crossSize, mainSize});
        } else {
            Place(c, pad.left + mainOffset, pad.top + crossOffset, {mainSize, crossSize});
        }
        pos += mainSize + extraPerChild + spacing_;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(Vec2 ownSize) const {
    const Object* self = GetObject();
    const Padding& pad = GetPadding();
    float mainTotal = 0.0f;
    float crossMax = 0.0f;
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        const Object* c = self->Child(i);
        if (!Participates(c)) {
            continue;
        }
        // Children are measured as they stand, including sizes an earlier Arrange gave them.
        Vec2 s = CurrentSize(c, ownSize);
        mainTotal += vertical_ ? s.y : s.x;
        crossMax = std::max(crossMax, vertical_ ? s.x : s.y);
        ++n;
    }
    // Without this guard, an empty group would subtract one spacing.
    if (n > 1) {
        mainTotal += spacing_ * static_cast<float>(n - 1);
    }
    if (vertical_) {
        return {crossMax + pad.left + pad.right, mainTotal + pad.top + pad.bottom};
    }
    return {mainTotal + pad.left + pad.right, crossMax + pad.top + pad.bottom};
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::Cells(int count, Vec2 inner, int& columns, int& rows) const {
    const float stepX = cellSize_.x + spacing_.x;
    const float stepY = cellSize_.y + spacing_.y;
    int cellsX = 1;
    int cellsY = 1;
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        cellsX = constraintCount_;
        // Rounds up in whole numbers: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        cellsY = (count + cellsX - 1) / cellsX;
        break;
    case Constraint::FixedRowCount:
        cellsY = constraintCount_;
        cellsX = (count + cellsY - 1) / cellsY;
        break;
    case Constraint::Flexible:
        // n cells have only n - 1 gaps, so one spacing is added to the room: 320 with cells of 100
        // and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding
        // down to 2, and a step of zero or less gives one cell.
        cellsX = stepX > 0.0f ? std::max(1, static_cast<int>(std::floor((inner.x + spacing_.x + 0.001f) / stepX))) : 1;
        cellsY = stepY > 0.0f ? std::max(1, static_cast<int>(std::floor((inner.y + spacing_.y + 0.001f) / stepY))) : 1;
        break;
    }
    if (startAxis_ == Axis::Horizontal) {
        // Columns never exceed the children, so alignment uses the occupied width: 2 children with
        // room for 5 make 2 columns. The rows then follow from the columns.
        columns = std::clamp(cellsX, 1, std::max(1, count));
        rows = std::max(1, (count + columns - 1) / columns);
        if (constraint_ == Constraint::FixedRowCount) {
            rows = std::clamp(cellsY, 1, rows);
        }
    } else {
        rows = std::clamp(cellsY, 1, std::max(1, count));
        columns = std::max(1, (count + rows - 1) / rows);
        if (constraint_ == Constraint::FixedColumnCount) {
            columns = std::clamp(cellsX, 1, columns);
        }
    }
}

void GridLayoutGroup::Arrange(const Rect& rect) {
    const Object* self = GetObject();
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        n += Participates(self->Child(i)) ? 1 : 0;
    }
    if (n == 0) {
        return;
    }
    const Padding& pad = GetPadding();
    const Vec2 inner{rect.width - pad.left - pad.right, rect.height - pad.top - pad.bottom};
    int columns = 1;
    int rows = 1;
    Cells(n, inner, columns, rows);
    const Vec2 required{columns * cellSize_.x + (columns - 1) * spacing_.x,
                        rows * cellSize_.y + (rows - 1) * spacing_.y};
    // The cell block moves as a whole: 320 wide in 400 and centred, it starts 40 after the left
    // padding.
    const float startX = pad.left + (inner.x - required.x) * AlignmentX();
    const float startY = pad.top + (inner.y - required.y) * AlignmentY();
    const bool horizontal = startAxis_ == Axis::Horizontal;
    const int perLine = horizontal ? columns : rows;
    int index = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        Object* c = self->Child(i);
        if (!Participates(c)) {
            continue;
        }
        // With 3 per line, index 5 lands at column 2, row 1 when filling along rows, and at column
        // 1, row 2 when filling down columns.
        int x = horizontal ? index % perLine : index / perLine;
        int y = horizontal ? index / perLine : index % perLine;
        // Mirroring the cell numbers keeps the fill order but starts at the chosen corner, so a
        // part-filled last line begins on that side too.
        if (startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight) {
            x = columns - 1 - x;
        }
        if (startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight) {
            y = rows - 1 - y;
        }
        Place(c, startX + (cellSize_.x + spacing_.x) * x, startY + (cellSize_.y + spacing_.y) * y, cellSize_);
        ++index;
    }
}

Vec2 GridLayoutGroup::PreferredSize(Vec2 ownSize) const {
    const Object* self = GetObject();
    int n = 0;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        n += Participates(self->Child(i)) ? 1 : 0;
    }
    const Padding& pad = GetPadding();
    if (n == 0) {
        return {pad.left + pad.right, pad.top + pad.bottom};
    }
    int columns = 1;
    int rows = 1;
    // A flexible grid depends on the current size: its width sets the columns when filling along
    // rows, its height the rows when filling down columns.
    Cells(n, {ownSize.x - pad.left - pad.right, ownSize.y - pad.top - pad.bottom}, columns, rows);
    return {pad.left + pad.right + columns * cellSize_.x + (columns - 1) * spacing_.x,
            pad.top + pad.bottom + rows * cellSize_.y + (rows - 1) * spacing_.y};
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Apply(const LayoutGroup* group, Vec2 parentSize) {
    if (!group || (horizontal_ == FitMode::Unconstrained && vertical_ == FitMode::Unconstrained)) {
        return;
    }
    RectTransform& r = GetObject()->Rect();
    const Vec2 span = r.anchorMax - r.anchorMin;
    const Vec2 current{span.x * parentSize.x + r.sizeDelta.x, span.y * parentSize.y + r.sizeDelta.y};
    // Measured once, before either axis is written, so the horizontal fit does not affect the
    // vertical one in this call.
    const Vec2 preferred = group->PreferredSize(current);
    if (horizontal_ == FitMode::PreferredSize) {
        // Takes off what the anchors already contribute, so the final size is the preferred one:
        // 250 wanted at full stretch in a parent of 400 gives -150.
        r.sizeDelta.x = preferred.x - span.x * parentSize.x;
    }
    if (vertical_ == FitMode::PreferredSize) {
        r.sizeDelta.y = preferred.y - span.y * parentSize.y;
    }
}

} // namespace Engine
