/*
 * Plays one saved game through its shop screens in a single session, tapping objects by their
 * scene path. The route goes from the menu's store tab to its extra offers, back home, and then
 * through the play button to the lives popup, the modal shop and the purchase sheet. A tap needs
 * the screen opened by the step before it, so the order can't change, and ASSERT stops the run at
 * the first screen that does not appear.
 */
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace {

// Out of lives and short of coins, past the free refill.
class ShopScreens : public Screens {
protected:
    void Seed() override {
        // EnergyCount 0 is what makes the later tap on PlayButton lead to GetMoreLivesView.
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("EnergyCount", 0);
            store.SetInt("EnergyRefillTime", Now + 1000);
            store.SetInt("Coins", 100);
            store.SetInt("CanShowFreeEnergyTutorial", 0);
        });
    }
};

TEST_F(ShopScreens, TheMenusShopTheModalShopOverGetMoreLivesAndTheStoresSheet) {
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    RunFor(1.5f);
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabStore"));
    RunFor(1.5f);
    EXPECT_TRUE(Shown("Boot/Popups/MainMenuView/Pager/Content/Store/StoreShopPage"));
    Shoot("shop_main_menu");
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Pager/Content/Store/StoreShopPage/Container/Viewport/Content/"
                    "MoreOffersButton"));
    RunFor(1.5f);
    Shoot("shop_main_menu_more_offers");
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabHome"));
    RunFor(1.0f);

    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/GetMoreLivesView"); }, 5.0f));
    RunFor(1.5f);
    ASSERT_TRUE(Tap("Boot/Popups/GetMoreLivesView/Panel/CoinButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/StoreView"); }, 5.0f));
    RunFor(1.5f);
    Shoot("shop_modal_over_get_more_lives");
    ASSERT_TRUE(Tap("Boot/Popups/StoreView/Container/Viewport/Content/SmallCard/PurchaseButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Persistent/StoreConfirmationPanel"); }, 5.0f));
    RunFor(0.5f);
    Shoot("store_purchase_sheet");
    ASSERT_TRUE(Tap("Persistent/StoreConfirmationPanel/Sheet/Buy"));
    auto* lives = root->Find<Keel::Variables::DBInt>("EnergyCount");
    // The purchase is judged by its effect: lives must go from the seeded 0 to 5 within 10
    // seconds.
    ASSERT_TRUE(RunUntil([&] { return lives->GetValue() == 5; }, 10.0f));
}

} // namespace
