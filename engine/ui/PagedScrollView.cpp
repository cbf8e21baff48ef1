/*
 * Keeps a content object lined up so that one page is centred in the viewport, and moves it
 * between pages by drag or by a timed ease. PageTarget is the geometry behind it: drags, jumps and
 * eases write the content's anchored x from what it returns. Nothing can move until EnsurePlaced
 * has put the start page in view, which Update retries until layout is possible. A release or
 * GoToPage goes through SetPage, then StartEase, and Update plays the ease out. Listeners may
 * destroy the pager, so code that goes on after SetPage checks a handle first.
 */
#include "engine/ui/PagedScrollView.h"

#include "engine/Runtime.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// A page number is a rank among the children that pass this test, not a child index, so
// deactivating a child renumbers the pages after it.
bool IsPage(const Object* o) {
    return o->ActiveSelf() && !o->IsDestroyPending() && o->IsRect();
}

} // namespace

Object* PagedScrollView::Viewport() const {
    if (Object* v = viewport_.Get()) {
        return v;
    }
    return GetObject();
}

int PagedScrollView::PageCount() const {
    const Object* c = content_.Get();
    if (!c) {
        return 0;
    }
    int n = 0;
    for (size_t i = 0; i < c->ChildCount(); ++i) {
        n += IsPage(c->Child(i)) ? 1 : 0;
    }
    return n;
}

// Measures in the space of the content's parent, where anchored x also lives, so the gap between
// the two centres can be added directly. With the content at x = 0, the view centre at 200 and the
// page centre at 500, x is -300. With the content already at -100 the page centre is 400 and the
// result is still -300.
bool PagedScrollView::PageTarget(int page, float& x) const {
    Object* c = content_.Get();
    Object* v = Viewport();
    if (!c || !v || !c->Parent()) {
        return false;
    }
    const Object* pageObject = nullptr;
    int index = 0;
    for (size_t i = 0; i < c->ChildCount() && !pageObject; ++i) {
        // The count advances for pages alone, because a child that fails IsPage short-circuits
        // before the increment. A negative or too large page matches nothing and gives false.
        if (IsPage(c->Child(i)) && index++ == page) {
            pageObject = c->Child(i);
        }
    }
    Rect view;
    Rect pageRect;
    if (!pageObject || !RectLayout::BoundsIn(v, c->Parent(), view) ||
        !RectLayout::BoundsIn(pageObject, c->Parent(), pageRect)) {
        return false;
    }
    x = c->Rect().anchoredPosition.x + (view.Center().x - pageRect.Center().x);
    return true;
}

// Runs until it succeeds once; after that the start page no longer matters. It tells no listeners,
// as the first placement is not a page change.
bool PagedScrollView::EnsurePlaced() {
    if (placed_) {
        return true;
    }
    const int n = PageCount();
    if (n == 0) {
        return false;
    }
    const int page = std::clamp(startPage_, 0, n - 1);
    float x = 0.0f;
    if (!PageTarget(page, x)) {
        return false;
    }
    content_.Get()->Rect().anchoredPosition.x = x;
    current_ = page;
    placed_ = true;
    return true;
}

bool PagedScrollView::PointerX(Vec2 canvasPoint, float& x) const {
    Object* c = content_.Get();
    Vec2 local;
    if (!c || !c->Parent() || !RectLayout::CanvasToLocal(c->Parent(), canvasPoint, local)) {
        return false;
    }
    x = local.x;
    return true;
}

void PagedScrollView::SetPage(int page) {
    if (page == current_) {
        return;
    }
    // Stored before the listeners run, so CurrentPage() already gives them the new page.
    current_ = page;
    Handle<Component> self = GetHandle();
    pageChanged_.Invoke([&self] { return !self.Expired(); }, page);
}

void PagedScrollView::StartEase(float target) {
    Object* c = content_.Get();
    if (!c) {
        return;
    }
    // Starts from wherever the content is now, so a new target in the middle of an ease or after a
    // drag causes no jump.
    easeFrom_ = c->Rect().anchoredPosition.x;
    easeTo_ = target;
    easeTime_ = 0.0f;
    easing_ = true;
}

void PagedScrollView::GoToPage(int page) {
    const int n = PageCount();
    if (n == 0) {
        return;
    }
    page = std::clamp(page, 0, n - 1);
    if (!EnsurePlaced()) {
        // No geometry yet: the page is shown once the pager is first laid out.
        startPage_ = page;
        SetPage(page);
        return;
    }
    float target = 0.0f;
    const bool hasTarget = PageTarget(page, target);
    // Asking for the page already at rest must not start another ease, which would end in another
    // selection-ended notice.
    if (page == current_ && !easing_ && !dragging_ &&
        (!hasTarget || std::fabs(content_.Get()->Rect().anchoredPosition.x - target) < 0.01f)) {
        return;
    }
    dragging_ = false;
    Handle<Component> self = GetHandle();
    SetPage(page);
    if (self.Expired()) {
        return;
    }
    // Measured again because a page-changed listener may have altered the pages or the layout.
    if (PageTarget(page, target)) {
        StartEase(target);
    }
}

void PagedScrollView::JumpToPage(int page) {
    const int n = PageCount();
    if (n == 0) {
        startPage_ = page;
        return;
    }
    page = std::clamp(page, 0, n - 1);
    float x = 0.0f;
    if (PageTarget(page, x)) {
        content_.Get()->Rect().anchoredPosition.x = x;
        // Counts as the first placement, so EnsurePlaced will not move the content back to the
        // start page.
        placed_ = true;
        easing_ = false;
        dragging_ = false;
    } else {
        startPage_ = page;
    }
    current_ = page;
}

bool PagedScrollView::WantsDrag(const PointerEvent& event) const {
    // Strictly sideways: an exact diagonal is refused here, while a vertical ScrollView accepts
    // it.
    return dragEnabled_ && content_.Get() && std::fabs(event.delta.x) > std::fabs(event.delta.y);
}

void PagedScrollView::OnBeginDrag(const PointerEvent& event) {
    if (!dragEnabled_ || !EnsurePlaced() || !PointerX(event.position, dragPointerStart_)) {
        return;
    }
    dragContentStart_ = content_.Get()->Rect().anchoredPosition.x;
    easing_ = false;
    dragging_ = true;
}

void PagedScrollView::OnDrag(const PointerEvent& event) {
    float pointer = 0.0f;
    float first = 0.0f;
    float last = 0.0f;
    if (!dragging_ || !PointerX(event.position, pointer) || !PageTarget(0, first) ||
        !PageTarget(PageCount() - 1, last)) {
        return;
    }
    // Worked out from the start of the drag, not added up per event, so movement lost to the clamp
    // leaves no drift: the content stays at the end until the pointer comes back within range.
    const float x = dragContentStart_ + (pointer - dragPointerStart_);
    // Targets usually fall as pages run to the right, so the first page's target may be the larger
    // bound.
    content_.Get()->Rect().anchoredPosition.x = std::clamp(x, std::min(first, last), std::max(first, last));
}

void PagedScrollView::OnEndDrag(const PointerEvent& event) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    Object* c = content_.Get();
    const int n = PageCount();
    if (!c || n == 0) {
        return;
    }
    const float x = c->Rect().anchoredPosition.x;
    int nearest = current_;
    // A negative value means no target has been measured yet. Ties keep the lower page.
    float best = -1.0f;
    for (int i = 0; i < n; ++i) {
        float target = 0.0f;
        if (PageTarget(i, target) && (best < 0.0f || std::fabs(target - x) < best)) {
            best = std::fabs(target - x);
            nearest = i;
        }
    }
    float pointer = 0.0f;
    // A short but deliberate swipe still turns the page. With pages 600 apart and a threshold of
    // 100, a drag of -150 leaves the current page nearest, yet moves on to the next one.
    if (nearest == current_ && PointerX(event.position, pointer)) {
        const float moved = pointer - dragPointerStart_;
        if (std::fabs(moved) > swipeThreshold_) {
            nearest = std::clamp(current_ + (moved < 0.0f ? 1 : -1), 0, n - 1);
        }
    }
    Handle<Component> self = GetHandle();
    SetPage(nearest);
    if (self.Expired()) {
        return;
    }
    float target = 0.0f;
    if (PageTarget(nearest, target)) {
        StartEase(target);
    }
}

void PagedScrollView::OnDisable() {
    dragging_ = false;
    // Finishes a running ease at once so the pager is not left between pages; the selection-ended
    // listeners are not called.
    if (easing_) {
        easing_ = false;
        if (Object* c = content_.Get()) {
            c->Rect().anchoredPosition.x = easeTo_;
        }
    }
}

void PagedScrollView::Update(float /*deltaTime*/) {
    if (!EnsurePlaced() || !easing_) {
        return;
    }
    Object* c = content_.Get();
    const float dt = GetRuntime() ? GetRuntime()->GetTime().realDeltaTime : 0.0f;
    easeTime_ += dt;
    const float t = snapDuration_ > 0.0f ? std::min(1.0f, easeTime_ / snapDuration_) : 1.0f;
    // Cubic ease-out, fast at first: at t = 0.5 it is 0.875, so a move from 0 to -600 is already
    // at -525.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    c->Rect().anchoredPosition.x = Lerp(easeFrom_, easeTo_, eased);
    if (t >= 1.0f) {
        // Cleared before the listeners run, so a GoToPage made from one of them can start a new
        // ease that stays in force.
        easing_ = false;
        Handle<Component> self = GetHandle();
        selectionEnded_.Invoke([&self] { return !self.Expired(); }, current_);
    }
}

} // namespace Engine
