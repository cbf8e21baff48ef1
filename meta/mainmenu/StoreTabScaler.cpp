/*
 * Schedules one delayed call that measures the page and the scroll area and sets the scroll area's
 * scale from the ratio of their heights.
 */
#include "meta/mainmenu/StoreTabScaler.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectLayout.h"

namespace QM::Meta {

void StoreTabScaler::Start() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    // The callback holds a handle instead of this, so it can detect that the component is gone.
    Engine::Handle<StoreTabScaler> self = HandleAs<StoreTabScaler>();
    _delayTween = Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*rt), 1.0f, [self] {
                      StoreTabScaler* s = self.Get();
                      if (!s || !s->ScrollRect || !s->TabRect) {
                          return;
                      }
                      Engine::RectPlacement page;
                      Engine::RectPlacement scroll;
                      // A scroll height of zero is refused here because it is the divisor below.
                      if (!Engine::RectLayout::Resolve(s->TabRect, page) ||
                          !Engine::RectLayout::Resolve(s->ScrollRect, scroll) || scroll.local.height <= 0.0f) {
                          return;
                      }
                      // A page 1600 high and a scroll area 1200 high give 1.17 * 1.333, about
                      // 1.56.
                      const float factor = 1.17f * (page.local.height / scroll.local.height);
                      s->ScrollRect->SetLocalScale({factor, factor, factor});
                  }).SetRealTime();
}

} // namespace QM::Meta
