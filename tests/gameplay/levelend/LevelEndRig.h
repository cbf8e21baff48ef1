/*
 * Provides the fixture shared by the tests of the two level-end popups, with an in-memory store
 * and a runtime stepped by hand. SetUp wires the rig's own members into the templates and states
 * and subscribes recorders to the close and chest events. A test changes members, opens one state,
 * advances time and reads objects by path. The database manager and panel factory are
 * process-wide, so they are pointed at this rig and cleared again in TearDown.
 */
#pragma once

#include "analytics/AnalyticsSystem.h"
#include "contracts/ChestSprites.h"
#include "contracts/FullScreenAds.h"
#include "contracts/JigsawFTUEData.h"
#include "contracts/StarChestModuleData.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/UISystem.h"
#include "gameplay/levelend/AffirmationMessagesLists.h"
#include "gameplay/levelend/LevelCompleteState.h"
#include "gameplay/levelend/LevelEndTemplates.h"
#include "gameplay/levelend/LevelFailState.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace LevelEndTest {

// A star-chest track with fixed cumulative thresholds.
class Track : public QM::Chest::StarChestModuleData {
public:
    // Entries count from the start of the track: {30, 80} means 30 stars for the first chest and
    // 50 more for the second.
    std::vector<int32_t> thresholds;
    // at throws std::out_of_range past the end or on an empty track, and a negative index becomes
    // a huge size_t and throws too. Tests use this to act out a missing step.
    int32_t StarsRequiredAt(int32_t index) const override { return thresholds.at(static_cast<size_t>(index)); }
};

// Records each request and accepts it, but plays nothing. The test decides the outcome by calling
// AdShown and AdHidden on listener, which is null until the first Show.
class Video : public Keel::Ads::RewardedAd {
public:
    std::vector<Keel::Ads::AdReward> shows;
    Keel::Ads::IFullScreenAd* listener = nullptr;
    bool Show(const Keel::Ads::AdReward& reward, Keel::Ads::IFullScreenAd* l) override {
        shows.push_back(reward);
        listener = l;
        return true;
    }
};

// The two level-end popups over their real templates, with the shared assets held here.
class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have left in the static manager, then sets this rig's
        // store before the variables get values.
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        for (auto* v : {&starIndex, &starCount, &completedCascade})
            v->SetValue(0);
        starIndex.Key = "RigStarIndex";
        starCount.Key = "RigStarCount";
        completedCascade.Key = "RigCompletedCascade";
        stars.Key = "RigLevelStars";
        played.LevelStarData = &stars;
        config.Screen = &rt;
        lists.LevelCompleteMessages = {"Well done!"};
        lists.LevelFailMessages = {"little", "moderate", "almost"};
        // These two limits decide the revive offer: level 7 with 15 of 30 tiles meets both, while
        // level 2 with 28 of 30 is below the unlock level.
        unlock.Value = 3;
        percentage.Value = 50.0f;
        placement.Value = "rv_level_revive";
        // The fields below are raw pointers to members of this fixture, which keeps ownership.
        // Tests can therefore still change the values after SetUp.
        a.Views = &builder;
        a.UIPanelConfig = &config;
        a.GameLevel = &gameLevel;
        a.StarsAttained = &starsAttained;
        a.VibrationEnabled = &vibration;
        a.LevelCompleteState = &complete;
        a.LevelFailState = &fail;
        a.AffirmationMessagesLists = &lists;
        a.MovePlantOnTrigger = &movePlant;
        a.HideLevelEndGiftBox = &hideGift;
        a.EnableLevelCompleteEaseIn = &easeIn;
        a.LevelCompleteStarRaised = &starRaised;
        a.ShowStarChest = &showChest;
        a.ShowJigsawGallery = &showJigsaw;
        a.StarsCollected = &starsCollected;
        a.StarChestModuleData = &track;
        a.ChestSprites = &chestSprites;
        a.LevelsPlayedData = &played;
        a.StarChestDataIndex = &starIndex;
        a.StarChestStarsCount = &starCount;
        a.CreditStarsAmount = &credit;
        a.JigsawFTUEData = &jigsaw;
        a.TilesTotal = &tilesTotal;
        a.TilesCollected = &tilesCollected;
        a.LevelCascadeInfo = &cascade;
        a.CompletedCascadeIndex = &completedCascade;
        a.CurrentCascadeIndex = &currentCascade;
        a.ReviveRVUnlockLevel = &unlock;
        a.ShowExtraLifeAtPercentage = &percentage;
        a.RevivePlacementKey = &placement;
        a.RewardedAd = &video;
        a.NoAdsBoosterActive = &noAds;
        a.ExtraLifeButtonClosed = &extraLifeClosed;
        a.ExtraLifeOnRV = &extraLifeOnRV;
        a.Analytics = &analytics;
        QM::GamePlay::LevelEndTemplates::Register(templates, a);
        UIPanelFactory::Configure(&templates, popups);
        complete.SetTemplateName(QM::GamePlay::LevelEndTemplates::LevelCompleteName);
        complete.EventWithCloseReason = &completeClose;
        fail.SetTemplateName(QM::GamePlay::LevelEndTemplates::LevelFailName);
        fail.EventWithCloseReason = &failClose;
        // Both popups report into one list. The event carries an int, which is cast back to the
        // enum.
        for (auto* e : {&completeClose, &failClose}) {
            e->Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
                this, 1, [this](const int& r) { reasons.push_back(static_cast<UICloseReasons>(r)); }));
        }
        showChest.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 2, [this](const int& r) { chestReasons.push_back(r); }));
    }
    // The scene goes first, while the factory and manager are still configured. Those are then
    // cleared so that they do not keep pointers to members about to be destroyed.
    void TearDown() override {
        rt.UnloadScene(scene);
        UIPanelFactory::Configure(nullptr, nullptr);
        Keel::Variables::DBManager::Reset();
    }

    // Init gets one 10 ms step before Execute is started. Execute then advances through later Step
    // calls, and show tells whether it is still running. A null result means no view was created,
    // which callers assert on.
    Engine::Object* Open(UIViewState& state) {
        auto handle = rt.Routines().Start(state.Init(nullptr), rt.PersistentHost());
        rt.Step(0.01f);
        show = rt.Routines().Start(state.Execute(), rt.PersistentHost());
        return state.ViewObject();
    }
    // Rounds to whole 10 ms frames. Adding 0.5 before the cast keeps float error from losing a
    // frame: 28.99 must give 29, not 28.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i)
            rt.Step(0.01f);
    }
    template <typename T> T* Find(const char* path) const {
        Engine::Object* o = rootOf()->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Engine::Object* Obj(const char* path) const { return rootOf()->Find(path); }
    // The level-complete popup takes precedence, so a test should open one popup. One must be open
    // before Find or Obj is called.
    Engine::Object* rootOf() const { return complete.ViewObject() ? complete.ViewObject() : fail.ViewObject(); }

    Platform::MemoryPreferenceStore store;
    // Members are built in the order written, and several below take the runtime, the scene or
    // press in their initialisers. Moving one above what it uses would read an unbuilt member.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Boot");
    Engine::Object* popups = scene->CreateChild("Popups");
    Engine::TemplateFactory templates{&rt};
    QM::UI::ButtonClickAnimationConfig press;
    QM::UI::ViewBuilder builder{rt, &press};
    UIConfig config;
    Keel::Variables::Int gameLevel, starsAttained, credit, tilesTotal, tilesCollected, currentCascade, unlock;
    Keel::Variables::Bool vibration, noAds;
    Keel::Variables::Float percentage;
    Keel::Variables::String placement;
    Keel::Variables::DBInt starIndex, starCount, completedCascade;
    Keel::Variables::DBString stars;
    Keel::Events::GameEvent movePlant, hideGift, easeIn, starRaised, extraLifeClosed, extraLifeOnRV;
    Keel::Events::GameEventWithInt showChest, showJigsaw, starsCollected, completeClose, failClose;
    QM::GamePlay::AffirmationMessagesLists lists;
    QM::GamePlay::LevelsPlayedData played;
    QM::GamePlay::LevelCascadeInfo cascade;
    QM::GamePlay::LevelCompleteState complete;
    QM::GamePlay::LevelFailState fail;
    QM::Chest::ChestSprites chestSprites;
    QM::Meta::JigsawFTUEData jigsaw;
    Track track;
    Video video;
    QM::Analytics::AnalyticsSystem analytics;
    QM::GamePlay::LevelEndAssets a;
    Engine::RoutineHandle show;
    std::vector<UICloseReasons> reasons;
    std::vector<int> chestReasons;
};

} // namespace LevelEndTest
