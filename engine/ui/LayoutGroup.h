#pragma once

#include "engine/ui/UIComponent.h"

namespace Engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active rectangle children of its object, writing their anchors (top-left), anchored positions and,
// where it controls them, sizes. It runs each frame before the children are laid out; switching it off leaves
// the children where it last put them.
class LayoutGroup : public UIComponent {
public:
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { padding_ = padding; }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment) { alignment_ = alignment; }

    // `rect` is the object's own rectangle in its local space.
    virtual void Arrange(const Rect& rect) = 0;
    // The size the children need, padding included; `ownSize` stands for the axis that is not being asked.
    virtual Vec2 PreferredSize(Vec2 ownSize) const = 0;

protected:
    LayoutGroup() : UIComponent(UIKind::LayoutGroup) {}

    // Where along the axis the alignment puts the children: 0 left/top, 0.5 centre, 1 right/bottom.
    float AlignmentX() const;
    float AlignmentY() const;
    static bool Participates(const Object* child);
    static Vec2 CurrentSize(const Object* child, Vec2 parentSize);
    // Puts a child with its top-left corner at (x, y) measured from the rectangle's top-left corner (y down).
    static void Place(Object* child, float x, float y, Vec2 size);

private:
    Padding padding_{};
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical) of children, spaced by `spacing`. Along the row, a child whose size is
// controlled and force-expanded gets an equal share of the room; one that is not keeps its size and, with force
// expand, sits aligned in an equal share of the spare room. Across the row, control with force expand stretches
// children to fill; otherwise they keep their size and follow the alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height) {
        expandWidth_ = width;
        expandHeight_ = height;
    }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height) {
        controlWidth_ = width;
        controlHeight_ = height;
    }

    void Arrange(const Rect& rect) override;
    Vec2 PreferredSize(Vec2 ownSize) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    float spacing_ = 0.0f;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows and columns, filled from `startCorner` along `startAxis`.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : uint8_t { Horizontal, Vertical };
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { cellSize_ = size; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { startCorner_ = corner; }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { startAxis_ = axis; }
    Constraint GetConstraint() const { return constraint_; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraint(Constraint constraint, int count = 2) {
        constraint_ = constraint;
        constraintCount_ = count < 1 ? 1 : count;
    }

    void Arrange(const Rect& rect) override;
    Vec2 PreferredSize(Vec2 ownSize) const override;

private:
    // Columns and rows for `count` children in an inner area of `inner`.
    void Cells(int count, Vec2 inner, int& columns, int& rows) const;

    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its object to what the layout group on the same object needs, on the axes it fits.
class ContentSizeFitter final : public UIComponent {
public:
    enum class FitMode : uint8_t { Unconstrained, PreferredSize };

    ContentSizeFitter() : UIComponent(UIKind::ContentSizeFitter) {}

    FitMode HorizontalFit() const { return horizontal_; }
    FitMode VerticalFit() const { return vertical_; }
    void SetFit(FitMode horizontal, FitMode vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }

    // Runs before the object's own rectangle is computed; `parentSize` is the parent's rectangle size.
    void Apply(const LayoutGroup* group, Vec2 parentSize);

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::PreferredSize;
};

} // namespace Engine
