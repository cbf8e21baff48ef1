#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"

namespace Engine {
class Image;
}
namespace QM::LiveOps {
class MicroBattlePassConfig;
}

namespace QM::Meta {

// The play button's picture: the infinite heart, enlarged, while the infinite-lives bonus runs; its own picture
// otherwise, after which it switches itself off until the menu is built again.
class ZenRushPlayButtonVisualisation : public Engine::Component {
public:
    Engine::Image* PlayImage = nullptr;
    float ZenScale = 1.7f;
    float BattlePassScale = 1.7f;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Keel::Variables::Bool* InfiniteLivesBonusActive = nullptr;
    Engine::SpriteId InfiniteLivesSprite = Engine::NoSprite;

    void ApplyLook();
    void PlayButtonPressed() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::SpriteId _playSprite = Engine::NoSprite;
};

} // namespace QM::Meta
