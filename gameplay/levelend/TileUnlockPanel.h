#pragma once

#include "contracts/FullScreenAds.h"
#include "core/ui/UIView.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Text;
} // namespace Engine
namespace QM::Meta {
class TileUnlockDataList;
}
namespace QM::Sounds {
class TileUnlockSound;
}
namespace QM::Tiles {
class TileCollectionHub;
}

namespace QM::GamePlay {

class TileUnlockState;

// After a win that completes a tile-unlock row: reveals the next rewarded tile picture and lets the player take it
// for a rewarded video; either way out hands over to the level-complete view.
class TileUnlockPanel : public UiPanelInAndOut, public Keel::Ads::IFullScreenAd {
public:
    static constexpr const char* CoinValueFormat = "Gives +{0} <sprite index=0> bonus";
    static constexpr float RevealDelay = 0.2f;

    Engine::Animator* Animator = nullptr;
    Engine::Button* ContinueButton = nullptr;
    Engine::Button* CrossButton = nullptr;
    Engine::Button* RevealNowButton = nullptr;
    Engine::Image* TileImage = nullptr;
    Engine::Text* CoinValueText = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Meta::TileUnlockDataList* TileUnlockDataList = nullptr;
    Sounds::TileUnlockSound* TileUnlockSound = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    GamePlay::TileUnlockState* TileUnlockState = nullptr;
    Keel::Variables::DBInt* LastTileUnlockCoinValue = nullptr;
    Tiles::TileCollectionHub* TileCollectionHub = nullptr;

    Engine::Routine Show(bool isResumed) override;
    void OnRVButtonClicked();
    void OnCloseButtonPressed();
    void OnContinueButtonPressed() {}

    void AdShown(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/, const std::string& /*placement*/) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool earned, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t CoinValue() const;
    void ActionOnClose();

    int revealListener_ = 0;
    int crossListener_ = 0;
};

} // namespace QM::GamePlay
