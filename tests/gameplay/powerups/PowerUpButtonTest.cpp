/*
 * Drives the footer buttons of the power-ups and reads back what the player would see: the stock,
 * free or price marker, the status badge, the video refill and the hint shake. Each test writes
 * the variables first, then builds the footer for a level given relative to the unlock level,
 * steps the scene and looks at which objects are active. Table tests make a separate rig per case,
 * while the others share the fixture's rig. The rig's scripted ad stands in for the rewarded
 * video, so a test decides whether it is loaded and how it is closed.
 */
#include "powerups/PowerUpRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using State = PowerUpButtonBadgeRefs::PowerUpState;

class PowerUpButtons : public ::testing::Test {
protected:
    // The magnet unlocks at its content level; the tests place the player relative to it.
    int Unlock() const { return p.power->MagnetPowerUp.UnlockLevel; }
    // Valid only after BuildFooter, which sets the pointer.
    PowerUpButton& Magnet() { return *p.magnetButton; }
    Engine::Object* Badge(State s) { return Magnet().BadgeRefs->SelectBadge(s); }
    // The badge showing, or Locked when none is.
    State ShownBadge() {
        // Locked is left out of the list because it has no badge to show. It is the answer when
        // the loop finds nothing.
        for (State s : {State::Default, State::Free, State::AdLoading, State::AdAvailable, State::NoWifi}) {
            if (p.Shown(Badge(s))) {
                return s;
            }
        }
        return State::Locked;
    }

    PowerUpRig p;
};

TEST_F(PowerUpButtons, TheFooterShowsStockFreeOrPriceByTheDisplayRules) {
    struct Case {
        const char* name;
        int levelFromUnlock;
        int stock;
        bool seen, free, premium, unlimitedUndo;
        bool count, freeMarker, coin, label;
        const char* countText;
    } cases[] = {
        {"stock after the tutorial", 1, 2, true, false, false, false, true, false, false, true, "2"},
        {"free under the tutorial", 0, 2, false, true, false, false, false, true, false, true, ""},
        {"premium with an empty stock", 1, 0, true, false, true, false, false, false, true, false, ""},
        {"not yet unlocked", -1, 0, false, false, false, false, false, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUpRig fresh;
        // Stock, tutorial flag and premium are set before the footer is built, so the button
        // starts from the values of the case.
        fresh.power->MagnetCount.SetValue(c.stock);
        fresh.power->MagnetFTUEShown.SetValue(c.seen);
        fresh.power->FirebasePremiumUser.SetValue(c.premium);
        fresh.BuildFooter(fresh.power->MagnetPowerUp.UnlockLevel + c.levelFromUnlock);
        PowerUpButton& b = *fresh.magnetButton;
        // This needs the built button, so it can't be done along with the variables above.
        if (c.free) {
            b.SetupForFree();
        }
        fresh.rig.Step(1);
        EXPECT_EQ(fresh.Shown(b.CountContainer), c.count);
        EXPECT_EQ(fresh.Shown(b.FreeContainer), c.freeMarker);
        EXPECT_EQ(fresh.Shown(b.CoinImageObject), c.coin);
        EXPECT_EQ(fresh.Shown(b.Label->GetObject()), c.label);
        // The texts are compared only where their containers should be visible, so the empty
        // countText of the other cases is never checked.
        if (c.count) {
            EXPECT_EQ(b.Count->GetText(), c.countText);
            EXPECT_EQ(b.Label->GetText(), "Magnet");
        }
        if (c.coin) {
            // The expected price comes from the power-up itself, so a change of the content's cost
            // doesn't break the test.
            EXPECT_EQ(b.PriceLabel->GetText(), std::to_string(fresh.power->MagnetPowerUp.Cost));
        }
    }
}

TEST_F(PowerUpButtons, TheUnlimitedUndoBoosterRecoloursTheUndoAndHidesItsCount) {
    p.power->UndoCount.SetValue(3);
    p.power->UndoFTUEShown.SetValue(true);
    p.power->InfiniteUndoBoosterActive.SetValue(true);
    p.BuildFooter(p.power->UndoPowerUp.UnlockLevel + 2);
    PowerUpButton& undo = *p.undoButton;
    EXPECT_FALSE(p.Shown(undo.CountContainer));
    EXPECT_EQ(undo.Label->GetText(), "");
    EXPECT_EQ(undo.BGImage->GetColor(), undo.BGColor);
    // Switching the booster off on a finished footer shows that the button follows the variable
    // without being rebuilt. The stock of 3 was kept all along and appears again.
    p.power->InfiniteUndoBoosterActive.SetValue(false);
    p.rig.Step(1);
    EXPECT_TRUE(p.Shown(undo.CountContainer));
    EXPECT_EQ(undo.Count->GetText(), "3");
}

TEST_F(PowerUpButtons, TheBadgeFollowsLevelStockNetworkAndVideo) {
    struct Case {
        const char* name;
        int levelFromUnlock;
        bool free;
        int stock;
        bool online, loaded;
        State state;
    } cases[] = {
        {"below the unlock level", -1, false, 2, true, true, State::Locked},
        {"under the unlock tutorial", 0, true, 0, true, true, State::Free},
        {"at the unlock level", 0, false, 0, true, true, State::Locked},
        {"with a stock", 1, false, 2, true, true, State::Default},
        {"offline", 1, false, 0, false, true, State::NoWifi},
        {"video loading", 1, false, 0, true, false, State::AdLoading},
        {"video ready", 1, false, 0, true, true, State::AdAvailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUpRig fresh;
        fresh.power->RefillRVEnabled.SetValue(true);
        fresh.power->MagnetCount.SetValue(c.stock);
        fresh.power->NetworkReachable.SetValue(c.online);
        // Set before the footer exists, so the button finds the video in this state from its first
        // step.
        fresh.ad.loaded = c.loaded;
        fresh.BuildFooter(fresh.power->MagnetPowerUp.UnlockLevel + c.levelFromUnlock);
        PowerUpButton& b = *fresh.magnetButton;
        if (c.free) {
            b.SetupForFree();
        }
        fresh.rig.Step(3);
        EXPECT_EQ(b.PowerUpState, c.state);
        int shown = 0;
        // Walks through all the badges and not just the expected one, so a badge left on from an
        // earlier state fails too. For Locked each of the five must be off.
        for (State s : {State::Default, State::Free, State::AdLoading, State::AdAvailable, State::NoWifi}) {
            const bool on = fresh.Shown(b.BadgeRefs->SelectBadge(s));
            shown += on ? 1 : 0;
            EXPECT_EQ(on, s == c.state) << static_cast<int>(s);
        }
        EXPECT_LE(shown, 1);
        if (c.state == State::AdLoading) {
            // The button was stepped three times by now, so a load asked for on every step would
            // give more than one request.
            EXPECT_EQ(fresh.ad.LoadRequests(), 1) << "one load per entry into the loading state";
        }
    }
}

TEST_F(PowerUpButtons, AnEmptyStockIsRefilledByAWatchedVideoAndTheUseRunsAtOnce) {
    struct Case {
        const char* name;
        bool loaded;
        bool earned;
        int uses;
    } cases[] = {{"watched", true, true, 1}, {"closed early", true, false, 0}, {"never loaded", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUpRig fresh;
        std::vector<BoardRig::Cell> row;
        for (int i = 0; i < 9; ++i) {
            row.push_back({static_cast<float>(i), 0.0f});
        }
        std::vector<Tiles::TileType*> images = fresh.rig.Images(3);
        fresh.rig.UseLayouts({{"row", BoardRig::LayoutJson({row}, 9, 1)}});
        // Three images with three tiles each, so the magnet has a full set to pull from an empty
        // tray.
        ASSERT_TRUE(fresh.rig.Prepare("row", {images[0], images[0], images[0], images[1], images[1], images[1],
                                              images[2], images[2], images[2]}, 6));
        fresh.power->RefillRVEnabled.SetValue(true);
        fresh.power->MagnetCount.SetValue(0);
        // With neither stock nor coins, the video is the only way left to get a use.
        fresh.coins->SetValue(0);
        fresh.ad.loaded = c.loaded;
        fresh.BuildFooter(fresh.power->MagnetPowerUp.UnlockLevel + 1);
        fresh.magnetButton->Button->Click();
        fresh.rig.StepSeconds(0.6f);
        // The scripted ad records a request before it looks at loaded, so the "never loaded" case
        // also counts one.
        ASSERT_EQ(fresh.ad.shows.size(), 1u) << "the press asks for the video";
        EXPECT_EQ(fresh.ad.shows[0], "direct_refill_Magnet|Magnet|booster|1");
        // When the video was never loaded no listener was kept, and closing does nothing.
        fresh.ad.Close(c.earned);
        fresh.rig.StepSeconds(3.0f);
        // In the watched case the video grants one and the use that follows takes it at once, so
        // the count goes from 0 to 1 and back to 0. In the other cases it never rises.
        EXPECT_EQ(fresh.power->MagnetCount.GetValue(), 0) << "the stock ends where it began";
        EXPECT_EQ(static_cast<int>(fresh.used.size()), c.uses);
        // One magnet use removes a set of three: 9 - 3 = 6.
        EXPECT_EQ(fresh.rig.assets->BoardTiles.Count(), c.uses ? 6u : 9u);
    }
}

TEST_F(PowerUpButtons, AnEmptyUndoOffersNoVideoWhileThereIsNothingToUndo) {
    p.power->RefillRVEnabled.SetValue(true);
    p.power->UndoCount.SetValue(0);
    p.BuildFooter(p.power->UndoPowerUp.UnlockLevel + 1);
    // No tile was tapped, so the tray is empty and the undo has no target. The button must say so
    // before it offers a video, or the player would watch one for nothing.
    p.undoButton->Execute();
    EXPECT_TRUE(p.ad.shows.empty());
    ASSERT_EQ(p.floaters.size(), 1u);
    EXPECT_EQ(p.floaters[0].Message, "NO MOVES TO UNDO");
}

TEST_F(PowerUpButtons, TheHintShakeShowsTheHandAndRestartsTheClockWhenItEnds) {
    p.BuildFooter(Unlock() + 1);
    // Set by hand because no idle time has passed here. The end of the shake has to clear it.
    p.rig.assets->AutoHintSystem.isHintActive = true;
    Magnet().ShakePowerUpIcon();
    EXPECT_TRUE(p.Shown(Magnet().HintHandShake));
    // At 1.7 seconds the shake still runs and at 1.9 it is over, so its length lies between the
    // two.
    p.rig.StepSeconds(1.7f);
    EXPECT_TRUE(p.rig.assets->AutoHintSystem.isHintActive);
    p.rig.StepSeconds(0.2f);
    EXPECT_FALSE(p.Shown(Magnet().HintHandShake));
    EXPECT_FALSE(p.rig.assets->AutoHintSystem.isHintActive);

    // The hand is already hidden from the first shake, so it could only show again through the
    // call below.
    p.power->IsTutorialRunning.SetValue(true);
    Magnet().ShakePowerUpIcon();
    EXPECT_FALSE(p.Shown(Magnet().HintHandShake)) << "no shake under a tutorial";
}

} // namespace
} // namespace QM::Testing
