#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace QM::UI {

// Page snapping of a swiped row of pages: a swipe of more than 200 screen pixels turns one page, and each frame
// the content moves half way towards the page it rests on. Positions are screen pixels for the swipe and the
// content's anchored position for the pages.
class Snap {
public:
    static constexpr float SwipeDistance = 200.0f;

    Snap() = default;
    Snap(std::vector<Engine::Object*> content, Engine::Object* scroll, int centerIndex);

    int CurrentRect = 0;

    // Called each frame.
    void Snaps();
    void OnDragStart(Engine::Vec2 touchScreenPosition);
    void OnDragEnd(Engine::Vec2 touchScreenPosition);
    void SetSnapIndex(int i);
    int PageCount() const { return static_cast<int>(_content.size()); }
    bool IsScrollable() const { return _isScrollable; }
    bool IsDragging() const { return _isDraging; }

private:
    std::vector<Engine::Handle<Engine::Object>> _content;
    Engine::Handle<Engine::Object> _scrollView;
    int _centerIndex = 0;
    int _snapIndex = 0;
    bool _isDraging = false;
    bool _isScrollable = false;
    Engine::Vec2 _distanceVector{};
    Engine::Vec2 _startPosition{};
    Engine::Vec2 _endPosition{};
};

// A swiped row of pages that snaps to whole pages; the drag events of its object drive it.
class ScrollNavigation : public Engine::Component, public Engine::IDragHandler {
public:
    Engine::Object* scroll = nullptr;
    std::vector<Engine::Object*> screens;
    int currentIndex = 0;

    void OnDragStart(Engine::Vec2 touchScreenPosition);
    void OnDragEnd(Engine::Vec2 touchScreenPosition);
    // Turns one page on; it stays on the last page.
    void NextScreen();
    Snap& SnapController() { return snapController; }

    void OnBeginDrag(const Engine::PointerEvent& event) override;
    void OnEndDrag(const Engine::PointerEvent& event) override;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    Engine::Vec2 ToScreen(Engine::Vec2 canvas) const;
    Snap snapController;
};

} // namespace QM::UI
