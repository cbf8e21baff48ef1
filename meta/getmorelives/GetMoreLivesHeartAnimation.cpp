/*
 * Flies one heart from its place in the popup to a target object and destroys it on arrival.
 * Initialize builds the curve, shows the heart and starts one sequence in which the shrinking and
 * the movement run side by side. The end of the movement removes the object, so a heart can be
 * flown once.
 */
#include "meta/getmorelives/GetMoreLivesHeartAnimation.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectLayout.h"

#include <functional>

namespace QM::Meta {

void GetMoreLivesHeartAnimation::Initialize(Engine::Object* end) {
    Engine::Runtime* rt = GetRuntime();
    Engine::Object* heart = GetObject();
    Engine::Vec2 start2{};
    Engine::Vec2 end2{};
    // Without a runtime, a target or a canvas position for both ends the heart stays as it was,
    // hidden if the template left it so.
    if (!rt || !end || !Engine::RectLayout::CanvasPivot(heart, start2) || !Engine::RectLayout::CanvasPivot(end, end2)) {
        return;
    }
    // The heart lives on the canvas: its path runs in canvas units.
    const Engine::Vec3 start{start2.x, start2.y, 0.0f};
    _endPos = {end2.x, end2.y, 0.0f};
    // The curve leaves up and to the left and comes in from below left. From (0, 300) to (-320,
    // 430) the control points are (-100, 400) and (-420, 330).
    _path.Build(
        start,
        {{{start.x - 100.0f, start.y + 100.0f, start.z}, {_endPos.x - 100.0f, _endPos.y - 100.0f, _endPos.z}, _endPos}},
        10);
    heart->SetLocalScale({1.5f, 1.5f, 1.5f});
    heart->SetActive(true);

    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // The callbacks hold a handle instead of this, as the component may be gone when a tween calls
    // them.
    Engine::Handle<GetMoreLivesHeartAnimation> self = HandleAs<GetMoreLivesHeartAnimation>();
    _heartTranslationSequence.Kill();
    _heartTranslationSequence = Engine::Tweens::Sequence(tweens).SetTarget(heart).SetDelay(0.1f);
    _heartTranslationSequence.Append(
        Engine::Tweens::Scale(tweens, heart, 0.5f, _moveDuration).SetEase(Engine::Ease::InSine));
    // Getter and setter are separate closures, so the fraction they both use lives in shared
    // memory.
    auto progress = std::make_shared<float>(0.0f);
    _heartTranslationSequence.Join(Engine::Tweens::To<float>(
                                       tweens, [progress] { return *progress; },
                                       [self, progress](float t) {
                                           *progress = t;
                                           if (GetMoreLivesHeartAnimation* h = self.Get()) {
                                               Engine::Vec3 p = h->_path.PointAtFraction(t);
                                               Engine::RectLayout::MovePivotTo(h->GetObject(), {p.x, p.y});
                                           }
                                       },
                                       1.0f, _moveDuration)
                                       .SetEase(Engine::Ease::InSine)
                                       .SetTarget(heart)
                                       .OnComplete([self] {
                                           if (GetMoreLivesHeartAnimation* h = self.Get()) {
                                               h->_heartTranslationSequence.Kill();
                                               h->GetObject()->Destroy();
                                           }
                                       }));
}

} // namespace QM::Meta
