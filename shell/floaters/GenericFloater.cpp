/*
 * Runs one floater's show as two tween sequences, a rise and then a fade. The rise hands over to
 * the fade through its kill callback, so ending it early also leads to Hide. Both sequences and
 * the visible flag belong to the component, and callbacks reach it through a handle because it may
 * be destroyed while they are pending.
 */
#include "shell/floaters/GenericFloater.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QM::UI {

// Always rises from x 0, whatever direction was set before.
void GenericFloater::Init(float spawnPositionY, const std::string& textToDisplay) {
    _moveDirection = 1.0f;
    _textToDisplay = textToDisplay;
    _initialPosition = {0.0f, spawnPositionY};
    StartDisplaySequence();
}

void GenericFloater::StartDisplaySequence() {
    Engine::Runtime* rt = GetRuntime();
    // Returns before any state changes, so a floater without a panel never reports itself busy.
    if (!rt || !ContainerPanel) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // Must be killed before the hide sequence: in the reverse order the fade started by this kill
    // would run on against the new show.
    _floaterMoveSequence.Kill();
    // Killing a running show starts its hide; the new show takes over from here.
    _floaterHideSequence.Kill();

    if (FloaterText) {
        FloaterText->SetText(_textToDisplay);
    }
    ContainerPanel->SetActive(true);
    _isVisible = true;
    ContainerPanel->Rect().anchoredPosition = _initialPosition;

    Engine::Handle<GenericFloater> self = HandleAs<GenericFloater>();
    _floaterMoveSequence = Engine::Tweens::Sequence(tweens).SetTarget(ContainerPanel);
    // With a start of y 100 and direction 1 the panel ends at 220; direction -1 would take it down
    // to -20.
    _floaterMoveSequence.Append(
        Engine::Tweens::AnchorPosY(tweens, ContainerPanel, _initialPosition.y + _moveDirection * 120.0f, 1.0f)
            .SetEase(Engine::Ease::OutSine)
            .OnKill([self] {
                if (GenericFloater* f = self.Get()) {
                    f->Hide();
                }
            }));
    // Zero-length fades put back the full opacity that the previous hide took to 0.
    if (FloaterBg) {
        _floaterMoveSequence.Join(Engine::Tweens::Fade(tweens, FloaterBg, 1.0f, 0.0f));
    }
    if (FloaterText) {
        _floaterMoveSequence.Join(Engine::Tweens::Fade(tweens, FloaterText, 1.0f, 0.0f));
    }
}

void GenericFloater::Hide() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    _floaterHideSequence.Kill();
    Engine::Handle<GenericFloater> self = HandleAs<GenericFloater>();
    auto finished = [self] {
        if (GenericFloater* f = self.Get()) {
            f->_isVisible = false;
            if (f->ContainerPanel) {
                f->ContainerPanel->SetActive(false);
            }
        }
    };
    _floaterHideSequence = Engine::Tweens::Sequence(tweens).SetTarget(GetObject());
    if (FloaterBg) {
        _floaterHideSequence.Append(Engine::Tweens::Fade(tweens, FloaterBg, 0.0f, 0.5f));
    }
    if (FloaterText) {
        // The text fade carries the completion. Without text an interval does: 0 s after the
        // background's own 0.5 s fade, or 0.5 s when there is no background either, so the floater
        // stays busy equally long.
        _floaterHideSequence.Join(Engine::Tweens::Fade(tweens, FloaterText, 0.0f, 0.5f).OnComplete(finished));
    } else {
        _floaterHideSequence.AppendInterval(FloaterBg ? 0.0f : 0.5f).OnComplete(finished);
    }
}

void GenericFloater::OnDestroy() {
    // Same order as in a restart, since killing the rise can start a hide.
    _floaterMoveSequence.Kill();
    _floaterHideSequence.Kill();
}

} // namespace QM::UI
