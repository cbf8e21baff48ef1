#pragma once

namespace QM::LiveOps {

// A live-event widget hosted on a main-menu page.
class ISpecialEvent {
public:
    virtual ~ISpecialEvent() = default;
    virtual void OnSelected() = 0;
};

} // namespace QM::LiveOps
