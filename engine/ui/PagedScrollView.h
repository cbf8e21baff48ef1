#pragma once

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace Engine {

// A horizontal pager. The pages are the active rectangle children of the content; page i shows when its centre
// sits on the viewport's centre (the viewport is its own object unless set). A drag moves the content, held
// between the first and the last page; on release it eases to the nearest page, or on to the next one in the
// drag's direction once the drag went past `swipeThreshold`. Page changes (from a swipe or GoToPage) are heard
// at once through the page-changed listeners; the selection-ended listeners hear the page when its ease is done.
// Runs on real time.
class PagedScrollView : public Component, public IDragHandler {
public:
    Object* Content() const { return content_.Get(); }
    void SetContent(Object* content) { content_ = content ? content->GetHandle() : Handle<Object>(); }
    Object* Viewport() const;
    void SetViewport(Object* viewport) { viewport_ = viewport ? viewport->GetHandle() : Handle<Object>(); }

    // The page shown when the pager is first laid out.
    int StartPage() const { return startPage_; }
    void SetStartPage(int page) { startPage_ = page; }
    int CurrentPage() const { return current_; }
    int PageCount() const;

    // Eases to page i (clamped to the pages there are).
    void GoToPage(int page);
    // Shows page i at once, with no notices.
    void JumpToPage(int page);

    bool DragEnabled() const { return dragEnabled_; }
    void SetDragEnabled(bool on) { dragEnabled_ = on; }
    void SetSnapDuration(float seconds) { snapDuration_ = seconds > 0.0f ? seconds : 0.0f; }
    float SwipeThreshold() const { return swipeThreshold_; }
    void SetSwipeThreshold(float units) { swipeThreshold_ = units; }
    bool IsMoving() const { return easing_ || dragging_; }

    int AddPageChangedListener(std::function<void(int)> fn) { return pageChanged_.Add(std::move(fn)); }
    void RemovePageChangedListener(int id) { pageChanged_.Remove(id); }
    int AddSelectionEndedListener(std::function<void(int)> fn) { return selectionEnded_.Add(std::move(fn)); }
    void RemoveSelectionEndedListener(int id) { selectionEnded_.Remove(id); }

    bool WantsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    // The content's anchored x that centres page i; false when the pager has no geometry yet.
    bool PageTarget(int page, float& x) const;
    bool EnsurePlaced();
    void SetPage(int page);
    void StartEase(float target);
    bool PointerX(Vec2 canvasPoint, float& x) const;

    Handle<Object> content_;
    Handle<Object> viewport_;
    int startPage_ = 0;
    int current_ = 0;
    bool placed_ = false;
    bool dragEnabled_ = true;
    float snapDuration_ = 0.25f;
    float swipeThreshold_ = 100.0f;

    bool dragging_ = false;
    float dragPointerStart_ = 0.0f;
    float dragContentStart_ = 0.0f;

    bool easing_ = false;
    float easeFrom_ = 0.0f;
    float easeTo_ = 0.0f;
    float easeTime_ = 0.0f;

    CallbackList<int> pageChanged_;
    CallbackList<int> selectionEnded_;
};

} // namespace Engine
