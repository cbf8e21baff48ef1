#pragma once

#include "core/Asset.h"

namespace QM::GamePlay {

// The merge praise banner of the level HUD. Until the HUD is built there is no banner to show.
class AffirmationBannerData : public Keel::Asset {
public:
    virtual ~AffirmationBannerData() = default;
    virtual void ShowBanner() {}
};

} // namespace QM::GamePlay
