/*
 * Chooses the play button's sprite and scale on enable and again on each tick, until a check finds
 * the bonus inactive and the component disables itself.
 */
#include "meta/mainmenu/ZenRushPlayButtonVisualisation.h"

#include "engine/ui/Image.h"

namespace QM::Meta {

void ZenRushPlayButtonVisualisation::OnEnable() {
    // Saved before ApplyLook can replace it with the infinite-lives sprite.
    if (PlayImage) {
        _playSprite = PlayImage->Sprite();
    }
    if (TimeMachineTick) {
        // Subscribed before ApplyLook, which may disable the component; subscribing afterwards
        // would leave a disabled component listening.
        TimeMachineTick->Subscribe(this, &ZenRushPlayButtonVisualisation::ApplyLook);
    }
    ApplyLook();
}

void ZenRushPlayButtonVisualisation::OnDisable() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &ZenRushPlayButtonVisualisation::ApplyLook);
    }
}

void ZenRushPlayButtonVisualisation::ApplyLook() {
    if (!PlayImage) {
        return;
    }
    Engine::Object* image = PlayImage->GetObject();
    if (InfiniteLivesBonusActive && InfiniteLivesBonusActive->GetValue()) {
        PlayImage->SetSprite(InfiniteLivesSprite);
        image->SetLocalScale({ZenScale, ZenScale, ZenScale});
        return;
    }
    image->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (_playSprite != Engine::NoSprite) {
        PlayImage->SetSprite(_playSprite);
    }
    SetEnabled(false);
}

} // namespace QM::Meta
