/*
 * Runs the main menu's Show routine against fakes and checks which steps it takes, in what order
 * and after what delay. SetUp wires the view with the fakes and five probe pages while the menu is
 * inactive, then switches it on. RunQueue starts the routine, steps the engine until it ends and
 * returns the logged calls without those of the pages. The fakes and the pages write into one
 * shared log, so the order of calls across them can be compared. Flags on the fakes decide which
 * popup is due.
 */
#include "tests/meta/mainmenu/MenuFakes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/UISystem.h"
#include "meta/mainmenu/MainMenuBarItem.h"
#include "meta/mainmenu/MainMenuPanelAnimation.h"
#include "meta/mainmenu/MainMenuView.h"
#include "shell/widgets/ViewBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using QM::Meta::MainMenuTabType;
using QM::UI::ViewBuilder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A page that writes which of its steps ran.
class ProbeTab : public Engine::Component, public QM::Meta::ITab {
public:
    // Must be set before the first page call, because the steps write through it without a check.
    MenuFakes::Log* log = nullptr;
    std::string name;
    void InitializeTab() override { log->Write(name + ".Init"); }
    void OnTabSelected() override { log->Write(name + ".Selected"); }
    void OnTabDeSelected() override { log->Write(name + ".DeSelected"); }
};

class MainMenuQueue : public ::testing::Test {
protected:
    void SetUp() override {
        log.rt = &rt;
        // One log for all three, or the order between them would be lost.
        for (auto* fake : {&liveOps.log, &pass.log, &zen.log})
            *fake = &log;
        root = scene->CreateChild("Menu");
        // Inactive until the view has its references.
        root->SetActive(false);
        root->SetIsRect(true);
        root->AddComponent<Engine::Canvas>();
        Engine::Object* pagerObject = ViewBuilder::Fill(root, "Pager");
        pager = pagerObject->AddComponent<Engine::PagedScrollView>();
        Engine::Object* content = ViewBuilder::Box(pagerObject, "Content", {0, 0}, {1080, 1920});
        pager->SetContent(content);
        view = root->AddComponent<QM::Meta::MainMenuView>();
        // Page i takes the name of tab type i, so the pages must be added in the order of the
        // enum: Store is page 0 and WorldMap is page 4.
        for (int i = 0; i < 5; ++i) {
            Engine::Object* page =
                ViewBuilder::Box(content, "Page" + std::to_string(i), {1080.0f * i, 0}, {1080, 1920});
            auto* tab = page->AddComponent<ProbeTab>();
            tab->log = &log;
            tab->name = std::string(QM::Meta::MainMenuTabName(static_cast<MainMenuTabType>(i)));
            view->TabTransformArray.push_back(page);
        }
        region = root->AddComponent<MenuFakes::Region>();
        region->log = &log;
        ftue = root->AddComponent<MenuFakes::Ftue>();
        ftue->log = &log;
        view->PageScroller = pager;
        view->PanelAnimation = root->AddComponent<QM::Meta::MainMenuPanelAnimation>();
        view->LiveOpsSystem = &liveOps;
        view->ZoneData = &zones;
        view->RegionCard = region;
        view->ZenRushConfig = &zen;
        view->MainMenuTilePackFtue = ftue;
        view->MicroBattlePassConfig = &pass;
        root->SetActive(true);
        rt.Step(0.01f);
    }

    // Runs the popup queue to its end; answers the calls made after the panel was built.
    std::vector<std::string> RunQueue(MainMenuTabType tab = MainMenuTabType::Home) {
        // Some tests run the queue several times on one menu; each run must see its own calls
        // only.
        log.calls.clear();
        log.times.clear();
        // Taken just before the routine starts, so a logged time less this one is the delay within
        // the queue.
        start = rt.GetTime().time;
        auto handle = rt.Routines().Start(view->Show(tab), rt.PersistentHost());
        // At most 600 steps, 6 s of engine time, so a routine that never ends fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 600 && handle.IsRunning(); ++i)
            rt.Step(0.01f);
        EXPECT_FALSE(handle.IsRunning());
        std::vector<std::string> queue;
        // Keeps the entries with a dot that don't begin with one of the five page names. Only the
        // beginning counts: "LiveOps.OnEventsTabScreenOpened" stays although it contains "Events".
        // A fake named like a page would be dropped here.
        for (const auto& c : log.calls) {
            if (c.find('.') != std::string::npos && c.rfind("Store.", 0) != 0 && c.rfind("Events.", 0) != 0 &&
                c.rfind("Home.", 0) != 0 && c.rfind("DailyChallenges.", 0) != 0 && c.rfind("WorldMap.", 0) != 0) {
                queue.push_back(c);
            }
        }
        return queue;
    }

    // Declared before `ui` and `scene`, which are made from it.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Scene");
    Engine::Object* root = nullptr;
    Engine::PagedScrollView* pager = nullptr;
    QM::Meta::MainMenuView* view = nullptr;
    MenuFakes::Log log;
    MenuFakes::LiveOps liveOps;
    MenuFakes::Pass pass;
    MenuFakes::Zen zen;
    MenuFakes::Zones zones;
    MenuFakes::Region* region = nullptr;
    MenuFakes::Ftue* ftue = nullptr;
    double start = 0.0;
};

TEST_F(MainMenuQueue, NothingDueRunsTheLiveEventHooksThenTheZoneUnlockAndTheTutorial) {
    // With no flag raised the routine goes through the whole chain, down to the tutorial at its
    // end.
    EXPECT_THAT(RunQueue(),
                ElementsAre("LiveOps.Update", "LiveOps.RefreshEventVariables", "LiveOps.TryUnloadEventConfigs",
                            "LiveOps.OnMainMenuOpened", "LiveOps.OnEventsTabScreenOpened",
                            "Region.SetupForZoneUnlock(false)", "Region.PlayUnlockAnimation", "Ftue.Execute"));
    // The unlock waits the move-in delay (1 s) and the pager stops taking swipes.
    EXPECT_NEAR(log.TimeOf("Region.PlayUnlockAnimation") - start, 1.0, 0.03);
    EXPECT_FALSE(pager->DragEnabled());
}

TEST_F(MainMenuQueue, EachCaseReachesExactlyOneStepAfterTheHooks) {
    struct Case {
        const char* what;
        bool zoneCompleted, ftueDue, willSpawn, passInvite, passComplete, zenInvite, passHoldsLiveOps;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> hooks = {"LiveOps.OnMainMenuOpened", "LiveOps.OnEventsTabScreenOpened"};
    // Puts the three calls common to all the rows in front, then the two hooks if asked for, then
    // what is special to the row.
    auto with = [&](std::vector<std::string> tail, bool withHooks) {
        std::vector<std::string> all = {"LiveOps.Update", "LiveOps.RefreshEventVariables",
                                        "LiveOps.TryUnloadEventConfigs"};
        if (withHooks)
            all.insert(all.end(), hooks.begin(), hooks.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The two endings differ in one argument, which is true when a zone has just been completed.
    const std::vector<std::string> unlock = {"Region.SetupForZoneUnlock(true)", "Region.PlayUnlockAnimation",
                                             "Ftue.Execute"};
    const std::vector<std::string> plain = {"Region.SetupForZoneUnlock(false)", "Region.PlayUnlockAnimation",
                                            "Ftue.Execute"};
    // Several rows raise more than one flag to show which wins. Live ops come first, then the pass
    // invite, the pass completion, zen rush, and last the zone unlock. A completed zone, a due
    // tutorial or a running pass skips the two hooks, and then `willSpawn` has no effect. A
    // completed zone also skips zen rush, but still lets the pass invite through.
    const Case cases[] = {
        {"live ops open their own popup", false, false, true, true, false, true, false, with({}, true)},
        {"battle-pass invite", false, false, false, true, true, true, false,
         with({"Pass.ShowInviteView(false)"}, true)},
        {"battle-pass completion", false, false, false, false, true, true, false, with({"Pass.ShowView"}, true)},
        {"zen rush invite", false, false, false, false, false, true, false, with({"Zen.ShowInviteView"}, true)},
        {"zone just completed skips the hooks and zen rush", true, false, true, false, false, true, false,
         with(unlock, false)},
        {"zone completed still shows the pass invite", true, false, false, true, false, false, false,
         with({"Pass.ShowInviteView(false)"}, false)},
        {"tutorial due skips the hooks", false, true, true, false, false, false, false, with(plain, false)},
        {"a running pass holds live ops", false, false, true, false, false, false, true, with(plain, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each flag is written for each row, because the fakes keep their state between rows.
        zones.completed = c.zoneCompleted;
        ftue->due = c.ftueDue;
        liveOps.willSpawn = c.willSpawn;
        pass.invite = c.passInvite;
        pass.complete = c.passComplete;
        zen.invite = c.zenInvite;
        // The fake asks the opposite question from the table, hence the negation.
        pass.runLiveOps = !c.passHoldsLiveOps;
        EXPECT_THAT(RunQueue(), ElementsAreArray(c.expected));
    }
}

TEST_F(MainMenuQueue, BattlePassPopupsWaitMostOfTheMoveInAndTheCompletionIsMarkedShown) {
    Keel::Variables::DBBool shown;
    pass.MicroBattlePassCompletedShown = &shown;
    pass.complete = true;
    RunQueue();
    // Sooner than the 1 s the zone unlock waits. The tolerance allows for three steps of 0.01 s.
    EXPECT_NEAR(log.TimeOf("Pass.ShowView") - start, 0.9, 0.03);
    EXPECT_TRUE(shown.GetValue());
    EXPECT_EQ(pass.InfoCloseReason, UICloseReasons::Home);
}

TEST_F(MainMenuQueue, PanelOpensOnTheAskedPageAndTellsThatPageOnly) {
    RunQueue(MainMenuTabType::WorldMap);
    EXPECT_EQ(view->GetSelecetedTabType(), MainMenuTabType::WorldMap);
    std::vector<std::string> pages;
    for (const auto& c : log.calls) {
        // "DeSelected" contains this word too, so a page wrongly told that it was left would also
        // appear in the list.
        if (c.find("Selected") != std::string::npos)
            pages.push_back(c);
    }
    EXPECT_THAT(pages, ElementsAre("WorldMap.Selected"));
    EXPECT_EQ(pager->CurrentPage(), 4);
}

TEST_F(MainMenuQueue, TabPressTellsTheNewPageFirstAndTheSameTabChangesNothing) {
    RunQueue();
    log.calls.clear();
    // Home is already open after RunQueue, so neither page may be told anything.
    view->OnTabButtonPressed(MainMenuTabType::Home);
    EXPECT_TRUE(log.calls.empty());
    view->OnTabButtonPressed(MainMenuTabType::Store);
    // The new page hears of it before the old one is told to go.
    EXPECT_THAT(log.calls, ElementsAre("Store.Selected", "Home.DeSelected"));
    EXPECT_EQ(view->GetSelecetedTabType(), MainMenuTabType::Store);
    // Gives the pager 0.6 s to reach the page; the selected tab had already changed at the press.
    for (int i = 0; i < 60; ++i)
        rt.Step(0.01f);
    EXPECT_EQ(pager->CurrentPage(), 0);
}

TEST_F(MainMenuQueue, LeavingFromHomeHidesAfterSixTenthsAndFromAnotherPageAfterSevenTenths) {
    RunQueue();
    // HidePanel returns the seconds that leaving takes, which depend on the page open at that
    // moment.
    EXPECT_FLOAT_EQ(view->HidePanel(), 0.6f);
    view->SwitchToTab(MainMenuTabType::Events);
    EXPECT_FLOAT_EQ(view->HidePanel(), 0.7f);
    // Hide switches the menu off, so its routine runs on a host outside the menu.
    auto handle = rt.Routines().Start(view->Hide(), rt.PersistentHost());
    // 69 steps make 0.69 s, just short of the 0.7 s due from the Events page, so the menu must
    // still be there. Three more make 0.72 s, and it must be gone.
    for (int i = 0; i < 69; ++i)
        rt.Step(0.01f);
    EXPECT_TRUE(root->ActiveSelf());
    for (int i = 0; i < 3; ++i)
        rt.Step(0.01f);
    EXPECT_FALSE(root->ActiveSelf());
}

} // namespace
