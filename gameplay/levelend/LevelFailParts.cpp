/*
 * Fills in the loss screen: a consolation line picked by progress, the level caption, and a pop-up
 * animation for the two footer buttons. The texts are worked out from shared variables when their
 * components are enabled and do not follow later changes. Enabling does not start the animation;
 * that takes a call to StartFooterScaleUpSequence, and disabling the component kills it.
 */
#include "gameplay/levelend/LevelFailParts.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/AffirmationMessagesLists.h"
#include "shell/widgets/ButtonClick.h"

#include <stdexcept>
#include <string>

namespace QM::GamePlay {

// With 90 tiles and limits 1 and 2 there are 30 sets: 0 to 29 collected tiles give 0, 30 to 59
// give 1, and 60 or more give 2. The division drops any remainder.
int LevelFailMessage::MessageIndex(int totalTiles, int tilesCollected, int little, int moderate) {
    const int merges = totalTiles / 3;
    if (tilesCollected < merges * little) {
        return 0;
    }
    if (tilesCollected < merges * moderate) {
        return 1;
    }
    return 2;
}

void LevelFailMessage::OnEnable() {
    const int total = TotalTilesCount ? TotalTilesCount->GetValue() : 0;
    _totalMergeCount = total / 3;
    const int index = MessageIndex(total, TilesCollected ? TilesCollected->GetValue() : 0, LittleProgressPercentage,
                                   ModerateProgressPercentage);
    // A list too short for the index leaves the text as it was.
    if (MessageText && AffirmationMessagesLists &&
        static_cast<size_t>(index) < AffirmationMessagesLists->LevelFailMessages.size()) {
        MessageText->SetText(AffirmationMessagesLists->LevelFailMessages[static_cast<size_t>(index)]);
    }
}

void LevelFailTopBanner::OnEnable() {
    if (TopBannerLevelText) {
        TopBannerLevelText->SetText("Level " + std::to_string(GameLevel ? GameLevel->GetValue() : 1));
    }
}

void FailButtonsScaleUp::StartFooterScaleUpSequence() {
    try {
        // Both checks come before the buttons are scaled to zero, so a failure here is logged and
        // leaves them visible.
        if (!HomeButtonTransform || !RetryButtonTransform) {
            throw std::runtime_error("a footer button is missing");
        }
        Engine::Runtime* rt = GetRuntime();
        if (!rt) {
            throw std::runtime_error("the footer is not in a running scene");
        }
        HomeButtonTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        RetryButtonTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
        Engine::Handle<FailButtonsScaleUp> self = HandleAs<FailButtonsScaleUp>();
        // Stops a run still in progress, so that two sequences never scale the same buttons.
        _buttonsScaleUpSequence.Kill();
        _buttonsScaleUpSequence = Engine::Tweens::Sequence(tweens).SetTarget(GetObject());
        _buttonsScaleUpSequence.Append(
            Engine::Tweens::Scale(tweens, HomeButtonTransform, 1.0f, 0.6f).SetEase(Engine::Ease::OutBack));
        _buttonsScaleUpSequence.Join(
            Engine::Tweens::Scale(tweens, RetryButtonTransform, 1.0f, 0.6f).SetEase(Engine::Ease::OutBack));
        // Captures a handle instead of this, because the component may be gone by the time the
        // sequence ends.
        _buttonsScaleUpSequence.OnComplete([self] {
            if (FailButtonsScaleUp* f = self.Get(); f && f->HomeButtonClickAnimation) {
                f->HomeButtonClickAnimation->ResetOriginalScale();
            }
        });
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Null Ref Exception] in FailButtonsScaleUp.StartFooterScaleUpSequence\n") +
                           e.what());
    }
}

} // namespace QM::GamePlay
