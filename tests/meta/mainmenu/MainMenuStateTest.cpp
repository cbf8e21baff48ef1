/*
 * Runs the main menu state's routines on a manually stepped runtime and checks what they leave
 * behind: whether the view exists and is active, how often its collaborators were called, and
 * which interactions were logged. The fixture wires the state to events, variables and counters it
 * owns, so a test changes a condition by writing a field. Init comes before Execute in the tests
 * that enter the menu. The zone chest test calls its method directly, with no menu open.
 */
#include "meta/mainmenu/MainMenuState.h"
#include "analytics/AnalyticsSystem.h"
#include "contracts/SocialRemoteReader.h"
#include "core/ui/UIViewState.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/UISystem.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "meta/mainmenu/MainMenuView.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/config/RemoteConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

namespace {

using QM::Meta::MainMenuTabType;

class CountingRemote : public QM::Application::FirebaseRemoteData {
public:
    int fetches = 0;
    void FetchDataAsync() override { ++fetches; }
};
class CountingPromos : public QM::Monetization::SocialRemoteReader {
public:
    int reads = 0;
    void UpdateEvents() override { ++reads; }
};

class MainMenuStateTest : public ::testing::Test {
protected:
    // The state holds raw pointers to fixture members, so the wiring has to be complete before a
    // test starts one of its routines.
    void SetUp() override {
        templates.Register("MainMenuView", [] {
            auto root = std::make_unique<Engine::Object>("MainMenuView");
            root->SetIsRect(true);
            root->AddComponent<QM::Meta::MainMenuView>();
            // The template starts inactive, so a view found active later was shown by the state
            // and not by its construction.
            root->SetActive(false);
            return root;
        });
        UIPanelFactory::Configure(&templates, popups);
        state.HideBanner = &hideBanner;
        state.ShowUpdatePopup = &updatePopup;
        state.HasMinAppVersion = &minVersion;
        state.Analytics = &analytics;
        state.FirebaseRemoteData = &remote;
        state.SocialRemoteReader = &promos;
        state.DailyChallengeHasStarted = &challengeStarted;
        state.ShowTilePackChest = &chest;
        state.TileCollectionHub = &hub;
        hideBanner.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this] { ++bannerHides; }));
        updatePopup.Subscribe(Keel::Events::GameEventHandler::From(this, 2, [this] { ++updatePopups; }));
        // The default is the accepted version; the update popup test switches it to false before
        // Init.
        minVersion.Value = true;
    }
    // The factory configuration is static and points at this fixture's templates and popup parent,
    // so it is cleared before those members are destroyed.
    void TearDown() override { UIPanelFactory::Configure(nullptr, nullptr); }

    // Steps the runtime until the routine ends, for at most 400 frames of 0.01, which is 4 seconds
    // of game time. The fatal assertion leaves this helper but not the calling test, which
    // continues after a timeout.
    void Run(Engine::Routine routine) {
        auto handle = rt.Routines().Start(std::move(routine), rt.PersistentHost());
        for (int i = 0; i < 400 && handle.IsRunning(); ++i)
            rt.Step(0.01f);
        ASSERT_FALSE(handle.IsRunning());
    }
    // Counts the logged interactions whose four arguments match an opening of the menu exactly, so
    // other interactions of the same view are left out.
    int Opens() const {
        int n = 0;
        for (const auto& c : analytics.Calls()) {
            n += c.method == "LogUIInteraction" &&
                 c.args == std::vector<std::string>{"MainMenuView", "Open", "MainMenuView", "Popup"};
        }
        return n;
    }

    // Declared first because the UI system, the scene and the templates are built from it; reverse
    // destruction then keeps it alive until they are gone.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Boot");
    Engine::Object* popups = scene->CreateChild("Popups");
    Engine::TemplateFactory templates{&rt};
    QM::Meta::MainMenuState state;
    Keel::Events::GameEvent hideBanner, updatePopup;
    Keel::Variables::Bool minVersion, challengeStarted;
    QM::Analytics::AnalyticsSystem analytics;
    CountingRemote remote;
    CountingPromos promos;
    QM::Chest::GameEventWithStarChestSpawnData chest;
    QM::Tiles::TileCollectionHub hub;
    int bannerHides = 0;
    int updatePopups = 0;
};

TEST_F(MainMenuStateTest, EnteringBuildsAndShowsTheMenuAfterTheRemoteAndPromoReads) {
    // Set to true beforehand, so reading false after Init proves that Init cleared it.
    challengeStarted.Value = true;
    Run(state.Init(nullptr));
    EXPECT_FALSE(challengeStarted.GetValue());
    Run(state.Execute());
    ASSERT_NE(state.GetMainMenuView(), nullptr);
    EXPECT_TRUE(state.GetMainMenuView()->GetObject()->ActiveSelf());
    EXPECT_EQ(remote.fetches, 1);
    EXPECT_EQ(promos.reads, 1);
    EXPECT_EQ(bannerHides, 1);
    EXPECT_EQ(updatePopups, 0);
    EXPECT_EQ(Opens(), 1);
}

TEST_F(MainMenuStateTest, BelowTheRequiredVersionTheUpdatePopupTakesOverAndTheMenuStaysHidden) {
    minVersion.Value = false;
    Run(state.Init(nullptr));
    Run(state.Execute());
    // The view is built even below the required version; it just stays inactive and logs no
    // opening.
    ASSERT_NE(state.GetMainMenuView(), nullptr);
    EXPECT_FALSE(state.GetMainMenuView()->GetObject()->ActiveSelf());
    EXPECT_EQ(updatePopups, 1);
    EXPECT_EQ(Opens(), 0);
}

TEST_F(MainMenuStateTest, PauseHidesResumeShowsAgainAndExitDestroysTheViewAndResetsThePage) {
    Run(state.Init(nullptr));
    // Chosen between Init and Execute, so the view's tab shows that Execute passes the selection
    // on.
    state.SelectedTab = MainMenuTabType::WorldMap;
    Run(state.Execute());
    QM::Meta::MainMenuView* view = state.GetMainMenuView();
    EXPECT_EQ(view->GetSelecetedTabType(), MainMenuTabType::WorldMap);
    Run(state.Pause());
    EXPECT_FALSE(view->GetObject()->ActiveSelf());
    Run(state.Resume());
    EXPECT_TRUE(view->GetObject()->ActiveSelf());
    // Execute logged one opening and Resume the second.
    EXPECT_EQ(Opens(), 2);
    EXPECT_EQ(state.SelectedTab, MainMenuTabType::WorldMap);
    Run(state.Exit());
    rt.Step(0.01f);
    EXPECT_EQ(state.GetMainMenuView(), nullptr);
    EXPECT_EQ(state.SelectedTab, MainMenuTabType::Home);
    // Two of these are the openings counted above; pausing and exiting account for the rest.
    EXPECT_EQ(analytics.CountOf("LogUIInteraction"), 4);
}

TEST_F(MainMenuStateTest, ZoneChestWithNoPackLeftClosesTowardsHomeAsAJigsawChest) {
    QM::Chest::StarChestSpawnData seen;
    int raised = 0;
    chest.Subscribe(Keel::Events::GameEventHandlerWithParam<QM::Chest::StarChestSpawnData>::From(
        this, 3, [&](const QM::Chest::StarChestSpawnData& d) {
            seen.IsRVChest = d.IsRVChest;
            seen.Type = d.Type;
            seen.CoinPlacement = d.CoinPlacement;
            seen.CloseReason = d.CloseReason;
            seen.Category = d.Category;
            ++raised;
        }));
    // The hub is still as constructed, which gives the state no pack to unlock.
    state.ShowTilePackUnlockView();
    ASSERT_EQ(raised, 1);
    EXPECT_FALSE(seen.IsRVChest);
    EXPECT_EQ(seen.Type, QM::Chest::ChestType::Epic);
    EXPECT_EQ(seen.CoinPlacement, "zone_chest");
    EXPECT_EQ(seen.CloseReason, UICloseReasons::Home);
    EXPECT_EQ(seen.Category, QM::Chest::ChestCategory::Jigsaw);
}

} // namespace
