/*
 * Declares the piece-found popup as separate parts: a component for the first-piece tutorial, one
 * that tweens the flying piece, the popup itself, and the view state that governs closing and the
 * shop. They share assets through raw pointers, which are filled in from outside and which nothing
 * here deletes. The tutorial and the view state each hold a PieceCollectFTUE pointer, and the
 * installer gives both the same flag, so they agree on whether the piece tutorial is over.
 */
#pragma once

#include "contracts/FullScreenAds.h"
#include "core/ui/UIViewState.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Bool;
class DBBool;
class DBInt;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
class DDNACoinBreakDownData;
} // namespace QM::Analytics
namespace QM::Inventory {
class Coin;
}
namespace QM::Monetization {
class StoreSubstate;
}

namespace QM::Meta {

class JigsawCollectionViewState;
class JigsawCostData;
class JigsawProgressData;
class JigsawSounds;
class JigsawTutorialFlags;

// The piece-found popup's tutorial: the first piece is free and the popup cannot be closed until it is taken.
class JigsawCollectionPopupTutorial : public Engine::Component {
public:
    Keel::Variables::DBBool* PieceCollectFTUE = nullptr;
    Keel::Variables::Bool* IsJigsawButtonLocked = nullptr;
    Engine::Object* Footer = nullptr;
    Engine::Object* TutorialOverlay = nullptr;
    Engine::Image* TutorialOverlayBg = nullptr;
    Engine::Button* CloseButton = nullptr;

    bool InTutorial() const;
    void EndTutorial();

protected:
    void OnEnable() override;
};

// The piece flying in from the board and, once taken, off to the jigsaw button.
class JigsawPieceAnimation : public Engine::Component {
public:
    Engine::Object* PieceTransform = nullptr;
    // The template does not set the three positions of this component, so these defaults are the
    // ones in use. SpawnTransform repeats the (0, -700) at which the template builds FlyingPiece.
    Engine::Vec2 JigsawTransform{-420.0f, 860.0f};
    Engine::Object* PieceObject = nullptr;
    Engine::Vec2 SpawnTransform{0.0f, -700.0f};
    Engine::Vec2 TargetTransform{0.0f, 230.0f};
    float RevealDuration = 0.35f;

    void PlayPieceCollectAnimation();

protected:
    void OnEnable() override;
    // Killing the tween here keeps it from moving the piece after the component is gone.
    void OnDestroy() override { _tween.Kill(); }

private:
    void Reset(Engine::Vec2 from);
    Engine::TweenHandle _tween;
};

// The piece-found popup: take the piece for coins (or the shop when short), for a video, for free in the
// tutorial, or lose it.
class JigsawCollection : public Engine::Component, public Keel::Ads::IFullScreenAd {
public:
    Keel::Events::GameEvent* PlayJigsawCollectAnimation = nullptr;
    // The field has the same name as its type, so the type is written fully qualified; inside the
    // class the bare name means the field.
    QM::Meta::JigsawProgressData* JigsawProgressData = nullptr;
    QM::Meta::JigsawSounds* JigsawSounds = nullptr;
    Engine::Text* JigsawCostText = nullptr;
    Engine::Object* JigsawCostContainer = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardAD = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    // Typed as a plain Int, but the installer supplies the saved JigsawCollectionCount, the same
    // object the cost data holds, so a write here is seen there.
    Keel::Variables::Int* JigsawCount = nullptr;
    QM::Inventory::Coin* CoinCount = nullptr;
    Keel::Variables::Bool* IsJigsawLocked = nullptr;
    Keel::Variables::DBInt* JigsawSpawnedLevel = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    Engine::Button* CoinButton = nullptr;
    Engine::Button* VideoButton = nullptr;
    Engine::Button* FreeJigsawButton = nullptr;
    Engine::Button* LoseItButton = nullptr;
    QM::Meta::JigsawCostData* JigsawCostData = nullptr;
    JigsawCollectionPopupTutorial* JigsawTutorial = nullptr;
    JigsawCollectionViewState* JigsawCollectionState = nullptr;
    Engine::CanvasGroup* GlowParticlesCanvasGroup = nullptr;
    QM::Analytics::DDNACoinBreakDownData* CuurencySink = nullptr;
    Keel::Variables::Bool* JigsawDiscountActive = nullptr;
    Keel::Variables::Int* JigsawDiscountValue = nullptr;
    Engine::Object* JigsawDiscountTag = nullptr;
    Engine::Text* JigsawDicount = nullptr;

    int32_t Cost() const { return _jigsawCost; }
    void JigsawCollectOnPurchase();
    void JigsawCollectOnAd();
    void FreeJigsawButtonPressed();
    void LoseIt();

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool result, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void JigsawCollect();
    void PayAndCollect();
    Engine::Routine CloseAfter(float seconds);

    // Starts at the same 50 that the template writes as the first text of the cost label.
    int32_t _jigsawCost = 50;
    bool _collected = false;
    Engine::TweenHandle _glowParticlesFadeAnimation;
    int ids_[4] = {0, 0, 0, 0};
};

// The piece-found popup's state. The back key closes it only once the piece tutorial is done.
class JigsawCollectionViewState : public UIViewState {
public:
    Keel::Variables::DBBool* PieceCollectFTUE = nullptr;
    QM::Monetization::StoreSubstate* StoreSubstate = nullptr;

    // The callback comes by value, so it does not depend on a temporary of the caller staying
    // alive while the routine runs.
    Engine::Routine OpenShop(int32_t price, std::function<void()> onSuccess);
    // Overriding one CloseView hides the base class's other overloads; the using declaration after
    // it makes them callable on this type again.
    void CloseView() override;
    using UIViewState::CloseView;
    void CheckForCloseView();
};

} // namespace QM::Meta
