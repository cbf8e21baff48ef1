/*
 * Drives the in-level HUD through a LevelHarness and checks what its parts show: labels, page
 * dots, star bar, sliding bars, footer, buttons and praise banner. A test starts a level, steps
 * some frames so the HUD can settle, then changes the level's shared variables or raises its
 * events and reads the objects under Game/NormalGameHud. Many effects are animated, so the number
 * of steps between an action and a check is part of what is tested: few steps catch an animation
 * midway, many catch its end.
 */
#include "states/LevelHarness.h"

#include "contracts/SpinWheelTimer.h"
#include "core/inventory/Inventory.h"
#include "gameplay/hud/AffirmationBannerData.h"
#include "gameplay/hud/GameHudBar.h"
#include "gameplay/hud/GameHudConfig.h"
#include "gameplay/hud/HudButtons.h"
#include "gameplay/hud/HudLevelPagination.h"
#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/hud/UIStarsImplementation.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace QM::GamePlay;

namespace {

class Hud : public ::testing::Test {
protected:
    Platform::MemoryPreferenceStore store;
    LevelHarness h{store};

    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value. A
    // level that fails to start is therefore recorded, but the caller goes on with whatever
    // pointer it gets.
    NormalGameHud* Start(int level) {
        EXPECT_TRUE(h.StartLevel(level));
        return h.State().NormalHud();
    }
    Engine::Object* Find(const std::string& path) const { return h.runtime.FindPath("Game/NormalGameHud/" + path); }
    // Taps the object and steps one frame so that the press is handled. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    void Tap(const std::string& path) {
        ASSERT_TRUE(h.ui.Input().TapObject("Game/NormalGameHud/" + path));
        h.Step(1);
    }
};

// A timer whose cooldown the test switches by hand; the time left is a fixed text, so the label
// can be compared exactly.
class CoolingDown : public SpinWheelTimer {
public:
    bool active = true;
    bool CoolDownActive() const override { return active; }
    std::string GetTimerLeft() const override { return "4:07"; }
};

} // namespace

TEST_F(Hud, LevelOneShowsNoFooterAndLaterLevelsShowTheirLevelAndCoins) {
    NormalGameHud* hud = Start(1);
    ASSERT_NE(hud, nullptr);
    h.Step(2);
    EXPECT_FALSE(hud->Footer->GetObject()->ActiveSelf());

    // Set before the level starts, so the coin bar must show it without an update event.
    h.level->Coins.Value = 1234;
    hud = Start(5);
    h.Step(2);
    EXPECT_TRUE(hud->Footer->GetObject()->ActiveSelf());
    EXPECT_EQ(Find("Header/LevelLabel")->GetComponent<Engine::Text>()->GetText(), "LEVEL 5");
    EXPECT_EQ(Find("Header/CoinBar/Count")->GetComponent<Engine::Text>()->GetText(), "1234");
    // The value is set first and the event raised after it, so that the count is refreshed with 40
    // already in place.
    h.level->Coins.Value = 40;
    h.level->UpdateCoinValue.Invoke();
    EXPECT_EQ(Find("Header/CoinBar/Count")->GetComponent<Engine::Text>()->GetText(), "40");
}

TEST_F(Hud, PageDotsShowOnlyOnASeveralBoardLevelAndFollowTheBoardInPlay) {
    NormalGameHud* hud = Start(5);
    h.Step(2);
    for (Engine::Object* page : hud->HudLevelPagination->Pages) {
        EXPECT_FALSE(page->ActiveSelf());
    }
    hud->UpdatePage();
    EXPECT_FALSE(hud->HudLevelPagination->Pages[0]->ActiveSelf()) << "one board: nothing to page";

    // Level 13 has two boards, so two dots show and the third stays hidden. The dot of the board
    // in play has full scale and a fill; the waiting one has half scale.
    hud = Start(13);
    h.Step(2);
    HudLevelPagination* pages = hud->HudLevelPagination;
    EXPECT_TRUE(pages->Pages[0]->ActiveSelf());
    EXPECT_TRUE(pages->Pages[1]->ActiveSelf());
    EXPECT_FALSE(pages->Pages[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(pages->Pages[0]->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pages->Pages[1]->LocalScale().x, 0.5f);
    EXPECT_TRUE(pages->PageFillImages[0]->ActiveSelf());
    ASSERT_TRUE(h.PlayUntil([&] { return h.level->CompletedCascadeIndex.GetValue() == 1; }));
    // Leaves time for the change of page to finish, as the checks below are on its end state: the
    // first dot small and empty, the second full size, filled and with its glow faded out.
    h.Step(90);
    EXPECT_FLOAT_EQ(pages->Pages[0]->LocalScale().x, 0.5f);
    EXPECT_FALSE(pages->PageFillImages[0]->ActiveSelf());
    EXPECT_NEAR(pages->Pages[1]->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(pages->PageFillImages[1]->ActiveSelf());
    EXPECT_NEAR(pages->GlowImages[1]->Alpha(), 0.0f, 1e-4f);
}

TEST_F(Hud, TheStarBarFillsWithAnAnimationFollowsTheDrainAtOnceAndNeverPutsAStarOut) {
    Start(7);
    h.Step(2);
    auto* stars = Find("Header/StarBar")->GetComponent<UIStarsImplementation>();
    Engine::Image* bar = stars->StarsProgressBar;
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);

    // Progress and stars are set directly, so the bar can be tested without playing the board.
    h.level->LevelProgress.SetValue(0.5f);
    h.level->StarsAttained.SetValue(1);
    h.Step(1);
    EXPECT_TRUE(stars->Stars[0]->ActiveSelf());
    EXPECT_FALSE(stars->Stars[1]->ActiveSelf());
    h.Step(6);
    const float midway = bar->FillAmount();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.5f) << "the rise is animated";
    // A drop during the 0.4 s after a rise is not followed.
    h.level->LevelProgress.SetValue(0.45f);
    h.Step(10);
    EXPECT_GE(bar->FillAmount(), midway);
    // By now 37 steps have passed since the rise, against 17 at the check above, so the settle
    // time is over and the bar has taken the lower value. From here a drop shows after a single
    // step.
    h.Step(20);
    EXPECT_NEAR(bar->FillAmount(), 0.45f, 1e-4f) << "after the settle the bar follows the drain at once";
    h.level->LevelProgress.SetValue(0.3f);
    h.Step(1);
    EXPECT_NEAR(bar->FillAmount(), 0.3f, 1e-4f);

    // The star count falls to 0 while the progress rises again, and neither may put out a star
    // that is already lit. Only ResetLevelState does that, and it empties the bar as well.
    h.level->StarsAttained.SetValue(0);
    h.level->LevelProgress.SetValue(0.35f);
    h.Step(30);
    EXPECT_TRUE(stars->Stars[0]->ActiveSelf()) << "a star stays on until the next reset";
    stars->ResetLevelState();
    EXPECT_FALSE(stars->Stars[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
}

TEST_F(Hud, ASecondSlideOfABarJumpsToItsOwnStart) {
    NormalGameHud* hud = Start(5);
    h.Step(2);
    Engine::Object* header = hud->Header->GetObject();
    const float off = h.level->GameHudConfig.HeaderOffScreenPosition;
    hud->Hide();
    // Six steps leave the header between its resting place at 0 and its off-screen position, so
    // the hide is still running when Show is called. Show does not carry on from that point: it
    // puts the header at the off-screen position at once and slides it in from there.
    h.Step(6);
    const float partway = header->Rect().anchoredPosition.y;
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, off);
    hud->Show();
    EXPECT_FLOAT_EQ(header->Rect().anchoredPosition.y, off) << "the show starts from off screen";
    h.Step(40);
    EXPECT_FLOAT_EQ(header->Rect().anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(hud->Footer->GetObject()->Rect().anchoredPosition.y, 0.0f);
}

TEST_F(Hud, TheFooterLiftsAboveABannerAndHidesTheCornerButtonsWhenTheLevelSaysSo) {
    // Set before the level starts, so the footer has to find the banner already showing when it
    // comes up.
    h.level->BannerStatus.SetValue(true);
    NormalGameHud* hud = Start(5);
    h.Step(2);
    // The lift is applied to the inner container by exactly the banner's height, and
    // OnBannerHidden takes it back to 0.
    EXPECT_FLOAT_EQ(hud->Footer->InnerContainer->Rect().anchoredPosition.y, h.level->BannerHeight.GetValue());
    hud->Footer->OnBannerHidden();
    EXPECT_FLOAT_EQ(hud->Footer->InnerContainer->Rect().anchoredPosition.y, 0.0f);
    EXPECT_TRUE(hud->Footer->CornerButtons->ActiveSelf());
    h.level->CornerButtonsStatus.SetValue(false);
    // Switching the footer off and on runs its enabling again, now with the corner button status
    // at false.
    hud->Footer->SetEnabled(false);
    hud->Footer->SetEnabled(true);
    EXPECT_FALSE(hud->Footer->CornerButtons->ActiveSelf());
}

TEST_F(Hud, SettingsAndCoinBarRaiseTheirShowEventsOnceThePressHasSettled) {
    Start(5);
    h.Step(2);
    // The local store is the list of values received from the store panel event; in this test it
    // hides the fixture's preference store of the same name.
    std::vector<bool> settings, store;
    auto onSettings =
        Keel::Events::GameEventHandlerWithParam<bool>::From(this, 1, [&](const bool& v) { settings.push_back(v); });
    auto onStore =
        Keel::Events::GameEventHandlerWithParam<bool>::From(this, 2, [&](const bool& v) { store.push_back(v); });
    h.level->SettingsEvent.Subscribe(onSettings);
    h.level->ShowStorePanel.Subscribe(onStore);
    Tap("Header/SettingsButton");
    EXPECT_TRUE(settings.empty()) << "the press animation settles first";
    // The button is locked from the press until some time after its event. The event has arrived
    // after 30 more steps, and the button is free again 30 steps later.
    EXPECT_FALSE(Find("Header/SettingsButton")->GetComponent<Engine::Button>()->Interactable());
    h.Step(30);
    EXPECT_EQ(settings, std::vector<bool>{false}) << "the in-level form of the popup";
    h.Step(30);
    EXPECT_TRUE(Find("Header/SettingsButton")->GetComponent<Engine::Button>()->Interactable());
    Tap("Header/CoinBar");
    h.Step(30);
    EXPECT_EQ(store, std::vector<bool>{true});
    // The handlers write to vectors local to this test, while the level belongs to the fixture and
    // outlives them, so they are removed before the test returns.
    h.level->SettingsEvent.Unsubscribe(onSettings);
    h.level->ShowStorePanel.Unsubscribe(onStore);
}

TEST_F(Hud, TheSpinWheelButtonDuringItsCooldownOnlySaysSo) {
    CoolingDown timer;
    Start(5);
    h.Step(2);
    auto* spin = Find("Footer/InnerContainer/CornerButtons/SpinWheelButton")->GetComponent<SpinWheelHUD>();
    ASSERT_NE(spin, nullptr);
    spin->SpinWheelTimer = &timer;
    // The timer is swapped in after the button has already come up, so the button is disabled and
    // enabled again to take its text and animator state from the new one.
    spin->SetEnabled(false);
    spin->SetEnabled(true);
    EXPECT_EQ(spin->SpinWheelText->GetText(), "4:07");
    EXPECT_FALSE(spin->SpinWheelAnimator->Enabled());

    std::vector<QM::UI::GenericFloaterSpawnData> floaters;
    auto onFloater = Keel::Events::GameEventHandlerWithParam<QM::UI::GenericFloaterSpawnData>::From(
        this, 3, [&](const QM::UI::GenericFloaterSpawnData& d) { floaters.push_back(d); });
    h.level->ShowGenericFloater.Subscribe(onFloater);
    int opened = 0;
    auto onOpen = Keel::Events::GameEventHandler::From(this, 4, [&opened] { ++opened; });
    h.level->ShowSpinWheelView.Subscribe(onOpen);

    Tap("Footer/InnerContainer/CornerButtons/SpinWheelButton");
    // The message is there after the single step inside Tap, with no wait for a press animation,
    // and the button stays usable.
    ASSERT_EQ(floaters.size(), 1u);
    EXPECT_EQ(floaters[0].Message, "Can't Use Spinwheel yet");
    EXPECT_FLOAT_EQ(floaters[0].SpawnPositionY, -460.0f);
    EXPECT_TRUE(spin->SpinWheelButton->Interactable());
    // Later in this test 40 steps are enough for the wheel to open, so 60 steps without an opening
    // show that none is on its way.
    h.Step(60);
    EXPECT_EQ(opened, 0);

    // The cooldown ends: the next tick puts the button back to "Spin" and a press opens the wheel.
    timer.active = false;
    h.level->TimerTick.Invoke();
    EXPECT_EQ(spin->SpinWheelText->GetText(), "Spin");
    EXPECT_TRUE(spin->SpinWheelAnimator->Enabled());
    Tap("Footer/InnerContainer/CornerButtons/SpinWheelButton");
    EXPECT_FALSE(spin->SpinWheelButton->Interactable());
    h.Step(40);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(spin->SpinWheelButton->Interactable());
    h.level->ShowGenericFloater.Unsubscribe(onFloater);
    h.level->ShowSpinWheelView.Unsubscribe(onOpen);
}

TEST_F(Hud, ThePraiseBannerPlaysOneAtATimeAndComesBackWhenDestroyed) {
    Start(5);
    auto& handle = AffirmationBanner::AffirmationBannerObject();
    // The handle is reached through a static function and can outlast a test, so it is emptied to
    // make the next call build a banner from this harness's templates.
    handle.Reset();
    AffirmationBanner::PlayAffirmationBanner(h.templates, "AffirmationBanner", "GREAT!", Engine::Color::White());
    AffirmationBanner* banner = handle.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->GetObject()->ActiveSelf());
    EXPECT_EQ(banner->Text->GetText(), "GREAT!");
    AffirmationBanner::PlayAffirmationBanner(h.templates, "AffirmationBanner", "NICE!", Engine::Color::White());
    EXPECT_EQ(banner->Text->GetText(), "GREAT!") << "a banner already showing ignores the request";
    h.Step(120);
    EXPECT_FALSE(banner->GetObject()->ActiveSelf()) << "it hides itself when its animation ends";
    EXPECT_TRUE(banner->CanPlay);

    // Merges ask for banners; one ask in four shows one.
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        // A banner that is still showing would ignore the request and be counted again, so it is
        // hidden before each ask.
        banner->HideBanner();
        h.board->AffirmationBannerData.ShowBanner();
        shown += banner->GetObject()->ActiveSelf() ? 1 : 0;
    }
    // One in four of 40 asks gives 10 on average; the limits accept 3 to 24, which leaves wide
    // room for chance.
    EXPECT_GT(shown, 2);
    EXPECT_LT(shown, 25);

    banner->GetObject()->Destroy();
    // The step lets the destruction take effect. After it the banner pointer must not be used,
    // which is why the handle is asked again below.
    h.Step(1);
    AffirmationBanner::PlayAffirmationBanner(h.templates, "AffirmationBanner", "SUPERB!", Engine::Color::White());
    ASSERT_NE(handle.Get(), nullptr) << "a destroyed banner is made again";
    EXPECT_EQ(handle.Get()->Text->GetText(), "SUPERB!");
}
