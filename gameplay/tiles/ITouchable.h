#pragma once

namespace QM::Tiles {

// Something on the board that a touch can land on.
class ITouchable {
public:
    virtual ~ITouchable() = default;
    virtual void TouchBegan() = 0;
};

} // namespace QM::Tiles
