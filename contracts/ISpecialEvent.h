#pragma once

namespace QM::LiveOps {

// A live-event widget hosted on a main-menu page.
class ISpecialEvent {
public:
    virtual ~ISpecialEvent() = default;
    virtual void OnSelected() = 0;
    virtual void OnDeSelected() {}
    // Fades the page's background: 1 in, -1 out; anything else does nothing.
    virtual void FadeBg(int /*direction*/) {}
    virtual void ClearBg() {}
};

} // namespace QM::LiveOps
