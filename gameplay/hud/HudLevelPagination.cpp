/*
 * Shows progress through a level's boards as a row of dots. SetupUI puts the dots in their resting
 * state at once, while UpdatePage resets them and then animates the current one. Both take the
 * number of dots from Boards and the current dot from CompletedCascadeIndex. The three lists run
 * in parallel by index and may differ in length, since a missing entry is skipped.
 */
#include "gameplay/hud/HudLevelPagination.h"

#include "gameplay/states/LevelCascadeInfo.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace QM::GamePlay {

namespace {

void SetScale(Engine::Object* o, float s) {
    if (o) {
        o->SetLocalScale({s, s, s});
    }
}

void SetActive(Engine::Object* o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}

// An index past the end gives null, which SetScale and SetActive ignore.
template <typename T> T At(const std::vector<T>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

} // namespace

// Zero means there is nothing to page through. Otherwise the dots are limited to the objects at
// hand: 3 boards with 5 pages give 3, and 4 boards with 3 pages also give 3.
size_t HudLevelPagination::Boards() const {
    if (!LevelCascadeInfo || LevelCascadeInfo->CascadeTileCounts.size() < 2) {
        return 0;
    }
    return std::min(LevelCascadeInfo->CascadeTileCounts.size(), Pages.size());
}

void HudLevelPagination::SetupUI() {
    const size_t boards = Boards();
    if (boards == 0) {
        return;
    }
    for (size_t i = 0; i < boards; ++i) {
        SetActive(At(Pages, i), true);
        if (Engine::Image* glow = At(GlowImages, i)) {
            glow->GetObject()->SetActive(false);
            SetScale(glow->GetObject(), 0.0f);
        }
        SetScale(At(Pages, i), 0.5f);
        SetActive(At(PageFillImages, i), false);
    }
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. Index 1 marks the second dot.
    const size_t c = static_cast<size_t>(std::max(0, Current()));
    SetScale(At(Pages, c), 1.0f);
    SetActive(At(PageFillImages, c), true);
}

void HudLevelPagination::UpdatePage() {
    const size_t boards = Boards();
    if (boards == 0) {
        return;
    }
    for (size_t i = 0; i < boards; ++i) {
        SetScale(At(Pages, i), 0.5f);
        SetActive(At(PageFillImages, i), false);
        if (Engine::Image* glow = At(GlowImages, i)) {
            glow->GetObject()->SetActive(false);
            SetScale(glow->GetObject(), 0.0f);
            // The last pulse faded the glow to 0, so it must be opaque again before the next one.
            glow->SetAlpha(1.0f);
        }
    }
    const size_t c = static_cast<size_t>(std::max(0, Current()));
    Engine::Object* page = At(Pages, c);
    Engine::Object* fill = At(PageFillImages, c);
    Engine::Image* glow = At(GlowImages, c);
    SetScale(fill, 0.0f);
    SetActive(fill, true);
    if (glow) {
        glow->GetObject()->SetActive(true);
    }
    Engine::Runtime* runtime = GetRuntime();
    // Without a runtime nothing can animate, so the fill and the dot go straight to their final
    // size.
    if (!runtime) {
        SetScale(fill, 1.0f);
        SetScale(page, 1.0f);
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*runtime);
    // Tweens from an earlier page would go on writing scales over the reset dots.
    _pageFillTween.Kill();
    _pageScaleSequence.Kill();
    if (fill) {
        _pageFillTween = Engine::Tweens::Scale(tweens, fill, 1.0f, 0.5f).SetEase(Engine::Ease::OutBounce);
    }
    // The dot grows from 0.5 to 1.3 and settles at 1.0, while the glow spreads to 1.5 and fades
    // out.
    Engine::TweenHandle together = Engine::Tweens::Sequence(tweens);
    if (page) {
        together.Append(Engine::Tweens::Scale(tweens, page, 1.3f, 0.3f));
    }
    if (glow) {
        together.Join(Engine::Tweens::Scale(tweens, glow->GetObject(), 1.5f, 0.8f));
        together.Join(Engine::Tweens::Fade(tweens, glow, 0.0f, 0.8f));
    }
    if (page) {
        together.Append(Engine::Tweens::Scale(tweens, page, 1.0f, 0.3f).SetEase(Engine::Ease::InOutBounce));
    }
    _pageScaleSequence = together;
}

void HudLevelPagination::OnDisable() {
    _pageFillTween.Kill();
    _pageScaleSequence.Kill();
}

} // namespace QM::GamePlay
