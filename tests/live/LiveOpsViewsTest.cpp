/*
 * Checks what the live events views show for a known state: the rows of the reward list, the
 * countdown text and the warning on leaving a level. A fixture on top of the calendar fixture
 * starts one event and adds a scene. Tests build the view's objects by hand, set counters or
 * clock, trigger a refresh, then read back texts, colours and active flags.
 */
#include "tests/live/LiveOpsFixture.h"

#include "contracts/MicroBattlePassConfig.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/liveops/LiveOpsPages.h"
#include "live/liveops/LiveOpsViews.h"

#include <gmock/gmock.h>

namespace {

using Look = QM::LiveOps::EventRewardItem::Look;

class LiveOpsViews : public LiveOpsFixture {
protected:
    // The base SetUp must run first, as it installs the store, clock and wiring that AddEvent and
    // Initialize rely on. With the clock on 10 May, the event of 1 to 21 May becomes current at
    // once.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        AddEvent({"Monthly", 1, 5, 2026, 20.0, false, false, false});
        calendar.Initialize();
        scene = rt.CreateScene("Scene");
    }
    Engine::Text* NewText(Engine::Object* parent, const char* name) {
        return parent->CreateChild(name)->AddComponent<Engine::Text>();
    }
    // Members of this class are destroyed before those of the base, so the views go while the
    // calendar they point at still exists.
    Engine::Runtime rt;
    Engine::Object* scene = nullptr;
};

// Index 2 means two steps are collected and the third is in progress. The second step is expected
// as collected although its last field is false, so a row's look follows the counter and not that
// field.
TEST_F(LiveOpsViews, TheRewardListAtIndexTwoOfFive) {
    ladder.rewardsList = {{1, &coinType, 50, 10, 10, true},
                          {2, &magnetType, 2, 10, 20, false},
                          {3, &coinType, 75, 10, 30, false},
                          {4, &shuffleType, 1, 10, 40, false},
                          {5, &undoType, 3, 10, 50, false}};
    Counters().collectedRewardIndex.SetValue(2);
    Engine::Object* root = scene->CreateChild("List");
    auto* list = root->AddComponent<QM::LiveOps::EventCollectTileRewardsView>();
    list->LiveOps = &calendar;
    list->rewardListContainer = root->CreateChild("Content");
    list->contentRect = list->rewardListContainer;
    // Stands in for a row template: it builds one row with its texts and marks, and gives it the
    // four reward types by which it tells its title and amount format.
    list->MakeRow = [this](Engine::Object* parent) {
        Engine::Object* o = parent->CreateChild("Row");
        auto* row = o->AddComponent<QM::LiveOps::EventRewardItem>();
        row->amountTxt = NewText(o, "Amount");
        row->rewardTitleTxt = NewText(o, "Title");
        row->rewardIndexTxt = NewText(o, "Index");
        row->lockMark = o->CreateChild("Lock");
        row->collectedTick = o->CreateChild("Tick");
        row->selectionGlow = o->CreateChild("Glow");
        row->CoinReward = &coinType;
        row->MagnetReward = &magnetType;
        row->UndoReward = &undoType;
        row->ShuffleReward = &shuffleType;
        return row;
    };
    list->Rebuild();
    ASSERT_EQ(list->eventRewardItems.size(), 5u);
    const Look looks[] = {Look::Collected, Look::Collected, Look::Current, Look::NotCollected, Look::NotCollected};
    // Coin amounts are plain numbers, while booster amounts end in X.
    const char* amounts[] = {"50", "2X", "75", "1X", "3X"};
    const char* titles[] = {"Coins", "Magnet", "Coins", "Shuffle", "Undo"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* row = list->eventRewardItems[i];
        EXPECT_EQ(row->look, looks[i]);
        EXPECT_EQ(row->amountTxt->GetText(), amounts[i]);
        EXPECT_EQ(row->rewardTitleTxt->GetText(), titles[i]);
        EXPECT_EQ(row->rewardIndexTxt->GetText(), std::to_string(i + 1));
        // The current row has neither lock nor tick, just the glow; the rows before it carry the
        // tick and those after it the lock.
        EXPECT_EQ(row->lockMark->ActiveSelf(), i > 2);
        EXPECT_EQ(row->collectedTick->ActiveSelf(), i < 2);
        EXPECT_EQ(row->selectionGlow->ActiveSelf(), i == 2);
    }
    EXPECT_EQ(list->eventRewardItems[2]->rewardIndexTxt->GetColor(), list->eventRewardItems[2]->selectedColor);
    // Scrolling by two row heights brings the row at index 2 to the top.
    list->SnapToCurrentReward(2);
    EXPECT_FLOAT_EQ(list->contentRect->Rect().anchoredPosition.y, 2 * list->RowHeight);
    // Without clearing the old rows, a second build would leave ten.
    list->Rebuild();
    EXPECT_EQ(list->eventRewardItems.size(), 5u) << "a rebuild replaces the rows";
}

// Before the start the text counts down to midnight on 1 May: from 19:00 on 28 April that is 2
// days and 5 hours. Once running, it counts to three hours before the end, 21:00 on 20 May, so
// 14:00 gives 7 hours although ten remain. After 21:00 the difference is negative and must show as
// zero.
TEST_F(LiveOpsViews, CountdownsToTheStartAndToTheLastHoursNeverNegative) {
    struct Case {
        const char* name;
        int m, d, h, min;
        const char* text;
    } cases[] = {
        {"two days and five hours before the start", 4, 28, 19, 0, "2D 5H"},
        {"ten hours before the end", 5, 20, 14, 0, "7H 0M"},
        {"inside the last three hours", 5, 20, 23, 0, "0M 0S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(2026, c.m, c.d, c.h, c.min);
        calendar.Update();
        // The config is taken by its path and tied to the event by hand, so the test also works on
        // 28 April, before the event has begun.
        auto* config = calendar.LoadConfig("LiveOps/Monthly");
        config->baseConfig = calendar.allEvents.front();
        EXPECT_EQ(QM::LiveOps::EventCountdownText(*config), c.text);
    }
}

// The pass warning replaces the tile warning while a pass is running and not yet completed. In the
// other two cases the tile warning shows, and the two containers are never visible together.
TEST_F(LiveOpsViews, TheQuitWarningNamesTheTilesOrThePass) {
    class Pass : public QM::LiveOps::MicroBattlePassConfig {
    public:
        bool running = false, completed = false;
        bool IsEventRunning() const override { return running; }
        bool IsEventCompleted() const override { return completed; }
    } pass;
    Keel::Variables::Int passTiles;
    passTiles.Value = 9;
    Engine::Object* root = scene->CreateChild("Quit");
    // Kept inactive while the fields are filled in, so the view first wakes up with its wiring
    // complete.
    root->SetActive(false);
    auto* quit = root->AddComponent<QM::LiveOps::EventQuitLevel>();
    quit->LiveOps = &calendar;
    quit->MicroBattlePassConfig = &pass;
    quit->TilesCollected = &passTiles;
    quit->LiveOpsContainer = root->CreateChild("LiveOps");
    quit->BattlePassContainer = root->CreateChild("Pass");
    quit->TilesCountText = NewText(root, "Count");
    quit->DescriptionText = NewText(root, "Description");
    quit->BattlePassDescriptionText = NewText(root, "PassDescription");
    Counters().inLevelTilesCollected.SetValue(12);
    struct Case {
        const char* name;
        bool running, completed, liveOps;
    } cases[] = {
        {"no pass", false, false, true},
        {"a completed pass", true, true, true},
        {"a running pass", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pass.running = c.running;
        pass.completed = c.completed;
        // Activating the root makes the view choose its container, which is why each round
        // switches it off again at the end.
        root->SetActive(true);
        EXPECT_EQ(quit->LiveOpsContainer->ActiveSelf(), c.liveOps);
        EXPECT_EQ(quit->BattlePassContainer->ActiveSelf(), !c.liveOps);
        root->SetActive(false);
    }
    // The texts are read once after the loop. EGG is the tile name the fixture gives its events,
    // 12 the counter set above and 9 the tiles of the pass.
    EXPECT_EQ(quit->TilesCountText->GetText(), "12");
    EXPECT_EQ(quit->DescriptionText->GetText(), "YOU WILL LOSE YOUR <#F7D508>EGG</color> TILES");
    EXPECT_EQ(quit->BattlePassDescriptionText->GetText(),
              "You will lose 9 collected tiles.<#ffffff> \nKeep playing to collect rewards!");
}

} // namespace
