/*
 * Turns swipes into page changes and eases the content towards the chosen page. ScrollNavigation
 * builds its Snap in Start, converts drag positions to screen pixels and passes them on; the end
 * of a drag picks the page, and each Update moves the content a step through Snaps. The page
 * number lives in both classes, so each change has to be carried over to the other.
 */
#include "shell/widgets/ScrollNavigation.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace QM::UI {

Snap::Snap(std::vector<Engine::Object*> content, Engine::Object* scroll, int centerIndex)
    : CurrentRect(centerIndex), _centerIndex(centerIndex), _snapIndex(centerIndex) {
    for (Engine::Object* page : content) {
        // A null page still takes a slot, so indexes match the list passed in.
        _content.push_back(page ? page->GetHandle() : Engine::Handle<Engine::Object>());
    }
    if (scroll) {
        _scrollView = scroll->GetHandle();
    }
    if (centerIndex >= 0 && centerIndex < PageCount() && scroll && _content[centerIndex]) {
        scroll->Rect().anchoredPosition = _content[centerIndex]->Rect().anchoredPosition;
    }
}

void Snap::OnDragStart(Engine::Vec2 touchScreenPosition) {
    _startPosition = touchScreenPosition;
    _isDraging = true;
}

void Snap::OnDragEnd(Engine::Vec2 touchScreenPosition) {
    _endPosition = touchScreenPosition;
    _distanceVector = _startPosition - _endPosition;
    Engine::Log::Info("[INFO][UI] Swipe distance " + std::to_string(_distanceVector.x));
    // A drag from x 600 to 350 gives 250 and turns to the next page; exactly 200 does not turn.
    if (_distanceVector.x > SwipeDistance && CurrentRect < PageCount() - 1) {
        CurrentRect += 1;
    } else if (_distanceVector.x < -SwipeDistance && CurrentRect > 0) {
        CurrentRect -= 1;
    }
    _snapIndex = CurrentRect;
    _isDraging = false;
    // Set after short swipes too, so the content settles back on the current page.
    _isScrollable = true;
}

void Snap::Snaps() {
    Engine::Object* scroll = _scrollView.Get();
    if (!scroll || CurrentRect < 0 || CurrentRect >= PageCount() || !_content[CurrentRect]) {
        return;
    }
    // The content moves opposite to the page's offset: a page at x 1080 is shown with the content
    // at -1080.
    Engine::Vec2 target = -_content[CurrentRect]->Rect().anchoredPosition;
    Engine::Vec2& position = scroll->Rect().anchoredPosition;
    if (!_isDraging && _isScrollable) {
        // Half the remaining way per frame, whatever the frame time: 1080 shrinks below 0.1 after
        // 14 frames.
        position = Engine::Vec2::Lerp(position, target, 0.5f);
    }
    if (std::fabs(position.x - target.x) < 0.1f) {
        _isScrollable = false;
    }
}

void Snap::SetSnapIndex(int i) {
    _snapIndex = i;
    CurrentRect = i;
}

void ScrollNavigation::Start() {
    currentIndex = 0;
    // The page list is copied here, so screens and scroll must be set before Start.
    snapController = Snap(screens, scroll, 0);
}

void ScrollNavigation::Update(float /*deltaTime*/) {
    snapController.Snaps();
}

void ScrollNavigation::OnDragStart(Engine::Vec2 touchScreenPosition) {
    snapController.OnDragStart(touchScreenPosition);
}

void ScrollNavigation::OnDragEnd(Engine::Vec2 touchScreenPosition) {
    snapController.OnDragEnd(touchScreenPosition);
    // Copied back so that NextScreen continues from the page the swipe reached.
    currentIndex = snapController.CurrentRect;
}

void ScrollNavigation::NextScreen() {
    // The cast matters for an empty list: the limit becomes -1 and the method returns, where
    // unsigned arithmetic would wrap to a huge number.
    if (currentIndex >= static_cast<int>(screens.size()) - 1) {
        return;
    }
    currentIndex += 1;
    snapController.SetSnapIndex(currentIndex);
}

Engine::Vec2 ScrollNavigation::ToScreen(Engine::Vec2 canvas) const {
    Engine::Runtime* rt = GetRuntime();
    Engine::Vec2 screen = rt ? rt->ScreenSize() : Engine::Vec2{Engine::Canvas::ReferenceWidth, 0.0f};
    // Width alone sets the scale, for both axes. On a screen half the reference width, 400 canvas
    // units become 200 pixels; an unknown width leaves positions unchanged.
    float scale = screen.x > 0.0f ? screen.x / Engine::Canvas::ReferenceWidth : 1.0f;
    return canvas * scale;
}

void ScrollNavigation::OnBeginDrag(const Engine::PointerEvent& event) {
    OnDragStart(ToScreen(event.pressPosition));
}

void ScrollNavigation::OnEndDrag(const Engine::PointerEvent& event) {
    OnDragEnd(ToScreen(event.position));
}

} // namespace QM::UI
