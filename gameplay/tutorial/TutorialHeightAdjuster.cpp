/*
 * Adds the banner height to the panel's position on the first enable that finds the banner status
 * true; until then a later enable can still do it.
 */
#include "gameplay/tutorial/TutorialHeightAdjuster.h"

namespace QM::Tutorial {

void TutorialHeightAdjuster::OnEnable() {
    if (lifted_ || !BannerStatus || !BannerStatus->GetValue() || !BannerHeight) {
        return;
    }
    GetObject()->Rect().anchoredPosition.y += BannerHeight->GetValue();
    lifted_ = true;
}

} // namespace QM::Tutorial
