#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace QM::Tutorial {

// Lifts a tutorial panel above a banner advert. It lifts once: enabling the panel again does not raise it further.
class TutorialHeightAdjuster : public Engine::Component {
public:
    Keel::Variables::Bool* BannerStatus = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;

protected:
    void OnEnable() override;

private:
    bool lifted_ = false;
};

} // namespace QM::Tutorial
