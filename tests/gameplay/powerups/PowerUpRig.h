/*
 * Builds the surroundings a power-up needs for a test: a board rig, a wallet, counters, analytics,
 * a scripted rewarded video and, on request, the footer buttons. The constructor resets the
 * variable store, creates the assets, enables them and subscribes recorders to the floater, use
 * and refill events. A test then sets variables, calls Use or BuildFooter, and reads the recorded
 * lists. The members are public so that tests can reach them directly, and the destructor undoes
 * the subscriptions and the global store.
 */
#pragma once

#include "board/BoardRig.h"

#include "analytics/AnalyticsSystem.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "contracts/FullScreenAds.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBManager.h"
#include "gameplay/powerups/Magnet.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/Shuffle.h"
#include "gameplay/powerups/Undo.h"
#include "platform/MemoryPreferenceStore.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gameplay/hint/AutoHintSystem.h"

#include <string>
#include <vector>

namespace QM::Testing {

// A power-up video whose answers a test scripts: loaded or not, and what closing it reports.
class ScriptedPowerUpAd final : public ::PowerUpRewardedAd {
public:
    bool Show(const std::string& placement, Keel::Ads::IFullScreenAd* l, const std::string& rewardName,
              const std::string& rewardType, int32_t amount) override {
        // Recorded before the loaded check, so refused requests are counted as well. The parts are
        // joined with bars, for example "direct_refill_Magnet|Magnet|booster|1".
        shows.push_back(placement + "|" + rewardName + "|" + rewardType + "|" + std::to_string(amount));
        if (!loaded) {
            // A refused show asks for a load, which a test can see in the number of load requests.
            // No listener is kept, so a later Close reports nothing.
            Load();
            return false;
        }
        listener = l;
        return true;
    }
    bool IsAdLoaded() const override { return loaded; }
    // The player closes the video, having watched it to the end or not.
    void Close(bool earned) {
        // The listener is cleared before it is called, so a callback that shows another video
        // registers itself without being wiped afterwards. A second Close in a row has no effect.
        Keel::Ads::IFullScreenAd* l = listener;
        listener = nullptr;
        if (l) {
            l->AdHidden(this, earned, "");
        }
    }
    bool loaded = true;
    Keel::Ads::IFullScreenAd* listener = nullptr;
    std::vector<std::string> shows;
};

// Runs power-up routines the way a button does: on an object of the scene.
class RoutineHost final : public Engine::Component {};

// A board rig with the three power-ups, their counters and the footer buttons made from the game's content.
class PowerUpRig {
public:
    PowerUpRig() {
        // The manager is shared by the whole process, so values from an earlier rig have to go
        // before this one connects its own store.
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        coins = &rig.database.Create<Inventory::Coin>("Coins");
        coins->Analytics = &analytics;
        power = std::make_unique<GamePlay::PowerUps::PowerUpAssets>(rig.database, *rig.assets, *coins, magnetUsed,
                                                                     shuffleUsed, undoUsed, &analytics);
        power->RewardedAd = &ad;
        press = &rig.database.Create<UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig");
        // Comes after the coins, the power-ups and the button configuration are created, so that
        // all of them are enabled together.
        rig.database.EnableAll();
        views = std::make_unique<UI::ViewBuilder>(rig.runtime, press);
        host = rig.scene->CreateChild("Host")->AddComponent<RoutineHost>();
        // The handlers are kept as members because the destructor has to hand the same ones to
        // Unsubscribe.
        floaterHandler = Keel::Events::GameEventHandlerWithParam<UI::GenericFloaterSpawnData>::From(
            this, 1, [this](const UI::GenericFloaterSpawnData& d) { floaters.push_back(d); });
        rig.assets->GenericFloater.Subscribe(floaterHandler);
        usedHandler = Keel::Events::GameEventHandlerWithParam<int>::From(this, 2, [this](const int& t) { used.push_back(t); });
        power->PowerupUsed.Subscribe(usedHandler);
        refillHandler = Keel::Events::GameEventHandler::From(this, 3, [this] { ++refills; });
        power->ShowRefillInAppView.Subscribe(refillHandler);
    }
    // Runs while all the members are still alive. The handlers capture this, and the manager holds
    // a pointer to the store member, so both links are cut before the members go.
    ~PowerUpRig() {
        rig.assets->GenericFloater.Unsubscribe(floaterHandler);
        power->PowerupUsed.Unsubscribe(usedHandler);
        power->ShowRefillInAppView.Unsubscribe(refillHandler);
        Keel::Variables::DBManager::SetStore(nullptr);
    }

    // Runs a use to its end (or for the seconds given).
    void Use(GamePlay::PowerUps::PowerUp& p, float seconds = 3.0f) {
        // The routine only moves on as the rig steps. A short time leaves the use in the middle,
        // which lets a test look at a state before it ends.
        host->StartRoutine(p.Execute());
        rig.StepSeconds(seconds);
    }
    // The footer's three buttons on a canvas of the scene, for the level given.
    void BuildFooter(int level) {
        // The level goes in first, so the buttons are built for it.
        rig.assets->GameLevel.SetValue(level);
        std::unique_ptr<Engine::Object> root = views->CanvasRoot("Footer", 10);
        magnetButton = power->BuildButton(*views, root.get(), "MagnetButton", 0.0f, power->MagnetPowerUp,
                                          power->MagnetFTUEShown);
        undoButton =
            power->BuildButton(*views, root.get(), "UndoButton", -290.0f, power->UndoPowerUp, power->UndoFTUEShown);
        // Taken before the move below, after which root is empty. The scene owns the canvas from
        // then on.
        footer = root.get();
        rig.scene->AddChild(std::move(root));
        rig.Step(2);
    }
    // A null object counts as hidden.
    bool Shown(const Engine::Object* o) const { return o && o->ActiveSelf(); }

    // Declared before the rig and the power-ups, so it is destroyed after them. The same holds for
    // the other members that power was given: it is declared later and goes first.
    Platform::MemoryPreferenceStore store;
    BoardRig rig;
    Analytics::AnalyticsSystem analytics;
    Inventory::Coin* coins = nullptr;
    Keel::Variables::Int magnetUsed, shuffleUsed, undoUsed;
    ScriptedPowerUpAd ad;
    UI::ButtonClickAnimationConfig* press = nullptr;
    std::unique_ptr<GamePlay::PowerUps::PowerUpAssets> power;
    std::unique_ptr<UI::ViewBuilder> views;
    RoutineHost* host = nullptr;
    Engine::Object* footer = nullptr;
    PowerUpButton* magnetButton = nullptr;
    PowerUpButton* undoButton = nullptr;
    std::vector<UI::GenericFloaterSpawnData> floaters;
    // The type numbers of the reported uses, in order: 0 for the magnet, 1 for the shuffle, 2 for
    // the undo.
    std::vector<int> used;
    int refills = 0;

private:
    Keel::Events::GameEventHandlerWithParam<UI::GenericFloaterSpawnData> floaterHandler;
    Keel::Events::GameEventHandlerWithParam<int> usedHandler;
    Keel::Events::GameEventHandler refillHandler;
};

} // namespace QM::Testing
