/*
 * Sets up the full-screen placements, the flags they read and the state that holds them, and
 * passes each phase on to the purchases code. Create makes the assets under fixed names, and Wire
 * finds them again by those names and links them through plain pointers. Create must therefore run
 * before Wire, and a name changed in one has to change in the other. Assets linked from several
 * places are shared, so a flag has one value for all its readers.
 */
#include "monetization/MonetizationInstaller.h"

#include "contracts/FullScreenAds.h"
#include "contracts/MicroBattlePassConfig.h"
#include "core/install/InstallContext.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/variables/DBVariables.h"
#include "gameplay/design/WorldMapData.h"
#include "monetization/offers/OfferData.h"
#include "monetization/placement/FullScreenPlacementState.h"
#include "monetization/placement/FullScreenPlacements.h"
#include "monetization/PurchasesInstall.h"

namespace QM::Application {
namespace {

namespace V = Keel::Variables;

// Placements of the base type, which get no fields linked by hand; their only wiring is the Wire
// call at the end of the installer's own Wire.
constexpr const char* PlainPlacements[] = {"AdPlacement", "DefaultPlacement", "AppRatingPlacement", "DiscordPlacement",
                                           "FacebookFullScreenPlacement"};

// Each string is the asset's name, and Wire looks several of them up by the same spelling.
constexpr const char* SavedFlags[] = {
    "AppRatingShown", "DiscordShown",          "FacebookPanelShown",       "PremiumUser",
    "RemoveAds",      "LimitedOfferPurchased", "ExtraSlotUnlockedUsingRV", "ExtraSlotUnlockedUsingIAP"};

} // namespace

void MonetizationInstaller::Create(InstallContext& root) {
    root.Assets().Create<FullScreenPlacementState>("FullScreenPlacementState");
    root.Assets().Create<Keel::StateMachine::Transition>("FullScreenPlacementTransition");
    for (const char* name : PlainPlacements) {
        root.Assets().Create<FullScreenPlacement>(name);
    }
    // These have types of their own because Wire links extra fields on most of them; the type
    // asked for there has to fit the one created here.
    root.Assets().Create<RemoveAdsFullScreenPlacement>("RemoveAdsPlacement");
    root.Assets().Create<PiggyFullScreenPlacement>("PiggyBankPlacement");
    root.Assets().Create<ExtraSlotFullScreenPlacement>("ExtraSlotPlacement");
    root.Assets().Create<OfferFullScreenPlacement>("OfferPlacement");
    root.Assets().Create<ExtraSlotDailyChallengeFullScreenPlacement>("ExtraSlotDailyChallengePlacement");
    root.Assets().Create<RefillPowerupFullScreenPlacement>("RefillPowerupPlacement");
    root.Assets().Create<DailyChallengeFullScreenPlacement>("DailyChallengeFullscreenPlacement");

    for (const char* name : SavedFlags) {
        // The ads hear the remove-ads flag change.
        if (std::string_view(name) == "RemoveAds") {
            // Wire asks for this flag as a plain DBBool, so the type with the event must remain
            // usable as one.
            root.Assets().Create<V::DBBoolWithEvent>(name);
        } else {
            root.Assets().Create<V::DBBool>(name);
        }
    }
    // Plain Bools, unlike the DB variables around them; Wire looks both up as V::Bool.
    root.Assets().Create<V::Bool>("FirebasePremiumUser");
    root.Assets().Create<V::Bool>("isDailyChallengeTimerExpired");
    root.Assets().Create<V::DBInt>("DisableRemoveAdsInApp");
    root.Assets().Create<V::DBInt>("DailyChallengeLastCurrentDate");
    CreatePurchases(root);
}

void MonetizationInstaller::Wire(InstallContext& root) {
    WirePurchases(root);
    // Lets a placement look up further assets by name in its own Wire. It gives back the base
    // Asset type, so the placement has to convert the result, and it refers to root, so it must
    // not be called after root is gone.
    AssetFinder find = [&root](const std::string& name) { return root.Find<Keel::Asset>(name); };

    // Dereferenced at once without a null test, so both assets must exist by now.
    auto& state = *root.Find<FullScreenPlacementState>("FullScreenPlacementState");
    auto& transition = *root.Find<Keel::StateMachine::Transition>("FullScreenPlacementTransition");
    // The link runs both ways: the transition leads to this state, and the state is given the
    // transition further down.
    transition.ToState = &state;

    // The pointer stays in a local because it is used again below, for the state's field and for
    // the final loop. The other typed placements follow the same pattern.
    auto* removeAds = root.Find<RemoveAdsFullScreenPlacement>("RemoveAdsPlacement");
    removeAds->RemoveAds = root.Find<V::DBBool>("RemoveAds");
    removeAds->NoAdsBoosterActive = root.Find<V::Bool>("NoAdsBoosterActive");
    // The daily-challenge placement is linked to this same variable, so both judge by one level.
    removeAds->GameLevel = root.Find<V::DBInt>("GameLevel");
    removeAds->DisableRemoveAdsInApp = root.Find<V::DBInt>("DisableRemoveAdsInApp");

    auto* extraSlot = root.Find<ExtraSlotFullScreenPlacement>("ExtraSlotPlacement");
    extraSlot->PremiumUser = root.Find<V::DBBool>("PremiumUser");
    // The same flag that the daily-challenge version below calls ExtraSlotUnlockedUsingIAP; only
    // the field names differ.
    extraSlot->SlotUnlockedUsingIAP = root.Find<V::DBBool>("ExtraSlotUnlockedUsingIAP");

    auto* offer = root.Find<OfferFullScreenPlacement>("OfferPlacement");
    offer->LimitedOfferTime = root.Find<QM::UI::LimitedOfferTimeInt>("LimitedOfferTime");
    offer->LimitedOfferPurchased = root.Find<V::DBBool>("LimitedOfferPurchased");
    offer->MicroBattlePassConfig = root.Find<QM::LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig");
    offer->StackIAPData = root.Find<QM::UI::StackIAPData>("StackIAPData");

    auto* extraSlotChallenge =
        root.Find<ExtraSlotDailyChallengeFullScreenPlacement>("ExtraSlotDailyChallengePlacement");
    // Shares the premium and purchase flags with the ordinary extra-slot placement, and adds the
    // RV unlock and the expired-timer flag.
    extraSlotChallenge->PremiumUser = root.Find<V::DBBool>("PremiumUser");
    extraSlotChallenge->isDailyChallengeTimerExpired = root.Find<V::Bool>("isDailyChallengeTimerExpired");
    extraSlotChallenge->ExtraSlotUnlockedUsingRV = root.Find<V::DBBool>("ExtraSlotUnlockedUsingRV");
    extraSlotChallenge->ExtraSlotUnlockedUsingIAP = root.Find<V::DBBool>("ExtraSlotUnlockedUsingIAP");

    auto* refill = root.Find<RefillPowerupFullScreenPlacement>("RefillPowerupPlacement");
    refill->FirebasePremiumUser = root.Find<V::Bool>("FirebasePremiumUser");

    auto* challenge = root.Find<DailyChallengeFullScreenPlacement>("DailyChallengeFullscreenPlacement");
    challenge->GameLevel = root.Find<V::DBInt>("GameLevel");
    // The field name is shorter than the asset name; the variable is the
    // DailyChallengeLastCurrentDate made in Create.
    challenge->LastCurrentDate = root.Find<V::DBInt>("DailyChallengeLastCurrentDate");
    challenge->WorldMapData = root.Find<QM::Meta::WorldMapData>("WorldMapData");

    // From here the state receives its collaborators and all twelve placements. The placements set
    // up above are passed on as the same objects, so the fields linked there are what the state
    // sees.
    state.StateMachine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    state.Transition = &transition;
    state.Interstitial = root.Find<Keel::Ads::InterstitialAd>("InterstitialAd");
    state.AppOpenAd = root.Find<Keel::Ads::AppOpenAd>("AppOpenAd");
    state.AdPlacement = root.Find<FullScreenPlacement>("AdPlacement");
    state.DefaultPlacement = root.Find<FullScreenPlacement>("DefaultPlacement");
    state.AppRatingPlacement = root.Find<FullScreenPlacement>("AppRatingPlacement");
    state.DiscordPlacement = root.Find<FullScreenPlacement>("DiscordPlacement");
    state.FacebookFullScreenPlacement = root.Find<FullScreenPlacement>("FacebookFullScreenPlacement");
    state.RemoveAdsPlacement = removeAds;
    state.PiggyBankPlacement = root.Find<PiggyFullScreenPlacement>("PiggyBankPlacement");
    state.ExtraSlotPlacement = extraSlot;
    state.OfferPlacement = offer;
    state.ExtraSlotDailyChallengePlacement = extraSlotChallenge;
    state.RefillPowerupPlacement = refill;
    state.DailyChallengeFullscreenPlacement = challenge;
    state.NoAdsBoosterActive = root.Find<V::Bool>("NoAdsBoosterActive");
    state.CanResumeApp = root.Find<V::Bool>("CanResumeApp");
    state.GameWins = root.Find<V::Int>("GameWins");
    // Only the address is kept, so the runtime has to outlive the state.
    state.Runtime = &root.Runtime();

    // Reads its entries partly from state's fields, so it must come after they are set. The casts
    // give the braced list one element type, which the compiler needs in order to deduce it. A new
    // placement has to be added here too, or its own Wire is not called.
    for (FullScreenPlacement* placement :
         {state.AdPlacement, state.DefaultPlacement, state.AppRatingPlacement, state.DiscordPlacement,
          state.FacebookFullScreenPlacement, static_cast<FullScreenPlacement*>(removeAds),
          static_cast<FullScreenPlacement*>(state.PiggyBankPlacement), static_cast<FullScreenPlacement*>(extraSlot),
          static_cast<FullScreenPlacement*>(offer), static_cast<FullScreenPlacement*>(extraSlotChallenge),
          static_cast<FullScreenPlacement*>(refill), static_cast<FullScreenPlacement*>(challenge)}) {
        // Matters for the five plain placements and the piggy bank, which come straight from a
        // lookup; the others have already been dereferenced above.
        if (placement) {
            placement->Wire(find);
        }
    }
}

// Placements are complete after Wire and need no start step; only the purchases have one.
void MonetizationInstaller::Start(InstallContext& root) { StartPurchases(root); }

} // namespace QM::Application
