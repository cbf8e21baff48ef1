/*
 * Walks purchases through the store: the platform's answer, the saved record, the reward, and the
 * report to listener and analytics. Each table row plays one story on a booted session, and the
 * parameterised test checks the outcome against the row's expected values. The Device outlives the
 * Session and keeps the stored values, so booting a second session on it acts as a restart of the
 * game. Answers arrive while frames are stepped. The tests after the table cover refusals, pending
 * records, the saved text format and prices.
 */
#include "support/MoneyRig.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace MoneyTest;
using Platform::Store::PurchaseAnswer;
using QM::Monetization::IAPSource;

// The outcome of one row. Successes and failures are what the listener heard over the whole story,
// while logged counts the analytics of the last session only. A row that restarts can thus have
// one success and nothing logged.
struct Expect {
    int coins;
    bool removeAds;
    int successes;
    int failures;
    float spending;
    int logged;
    size_t records;
    bool premium;
};

// One story with its outcome. The session is passed by reference to its owner so that a row can
// replace it; the pointer returned must be to the session held there at the end.
struct PurchaseCase {
    const char* name;
    // Runs the path on a booted session (and may restart the game); answers the session the checks read.
    std::function<Session*(Device&, std::unique_ptr<Session>&, Listener&)> run;
    Expect expect;
};

// Starts one purchase and steps enough frames for its answer to arrive. The answer has to be
// scripted before the purchase; nullopt scripts none.
Session* Buy(Session& s, Listener& l, const char* sku, std::optional<PurchaseAnswer> answer = PurchaseAnswer::Complete) {
    if (answer) {
        s.platform.ScriptAnswer(*answer);
    }
    EXPECT_TRUE(s.store.PurcahseItem(s.store.GetIAPItem(sku), IAPSource::Shop, &l));
    s.Frames(4);
    return &s;
}

std::unique_ptr<Session> Restart(Device& d, std::unique_ptr<Session>& s) {
    // The old session goes before the new one is built, so two never share the device at once. The
    // caller has to store the result, since its own pointer is null by now.
    s.reset();
    auto next = std::make_unique<Session>(d);
    next->Boot();
    return next;
}

// The small pack pays 500 coins for 1.99, remove-ads pays 300 coins and its flag for 2.99.
// Spending and analytics rise only for a purchase started in the game, so deferred and redelivered
// ones pay coins but leave both at zero.
const PurchaseCase Cases[] = {
    {"BoughtWithListener",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) { return Buy(*s, l, "coin.small"); },
     {500, false, 1, 0, 1.99f, 1, 1, true}},
    {"DeferredWithoutListener",
     [](Device&, std::unique_ptr<Session>& s, Listener&) {
         s->platform.InjectDeferredPurchase("coin.small");
         s->Frames(2);
         return s.get();
     },
     {500, false, 0, 0, 0.0f, 0, 1, true}},
    {"Cancelled",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) { return Buy(*s, l, "coin.small", PurchaseAnswer::Cancel); },
     {0, false, 0, 1, 0.0f, 0, 0, false}},
    {"Declined",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) { return Buy(*s, l, "coin.small", PurchaseAnswer::Decline); },
     {0, false, 0, 1, 0.0f, 0, 0, false}},
    {"Unavailable",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) {
         return Buy(*s, l, "coin.small", PurchaseAnswer::Unavailable);
     },
     {0, false, 0, 1, 0.0f, 0, 0, false}},
    {"UnknownFailure",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) { return Buy(*s, l, "coin.small", PurchaseAnswer::Unknown); },
     {0, false, 0, 1, 0.0f, 0, 0, false}},
    {"DuplicateOfOwnedRemoveAds",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) {
         Buy(*s, l, "removeads");
         s->removeAds.SetValue(false); // so the restored flag shows
         // The product is already owned, so no answer is scripted. The listener hears a second
         // success and the flag returns, but coins, spending and records stay as after the first
         // purchase.
         return Buy(*s, l, "removeads", std::nullopt);
     },
     {300, true, 2, 0, 2.99f, 1, 1, true}},
    {"NoAnswerThenRedeliveredAfterAKill",
     [](Device& d, std::unique_ptr<Session>& s, Listener& l) {
         // The store completes the purchase, but the game dies before the answer arrives.
         s->platform.ScriptAnswer(PurchaseAnswer::Complete);
         EXPECT_TRUE(s->store.PurcahseItem(s->store.GetIAPItem("coin.small"), IAPSource::Shop, &l));
         s->Frames(1);
         // One frame is enough for the platform to complete the purchase but not for the game to
         // confirm it. The restart then gets it delivered again, without the listener of the lost
         // session.
         EXPECT_EQ(s->platform.UnconfirmedCount(), 1u);
         s = Restart(d, s);
         return s.get();
     },
     {500, false, 0, 0, 0.0f, 0, 1, true}},
    {"NeverAnswered",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) {
         Buy(*s, l, "coin.small", PurchaseAnswer::NoAnswer);
         // Without an answer the purchase stays open, and the listener hears neither success nor
         // failure.
         EXPECT_TRUE(s->store.IAPInProgress());
         return s.get();
     },
     {0, false, 0, 0, 0.0f, 0, 0, false}},
    {"UnknownProductId",
     [](Device&, std::unique_ptr<Session>& s, Listener&) {
         // An id the store does not know grants nothing, but its record is still kept and closed
         // as claimed.
         s->platform.InjectDeferredPurchase("mystery.pack");
         s->Frames(2);
         return s.get();
     },
     {0, false, 0, 0, 0.0f, 0, 1, false}},
    {"OneTransactionDeliveredTwice",
     [](Device&, std::unique_ptr<Session>& s, Listener& l) {
         Buy(*s, l, "coin.small");
         Platform::Store::Product again = *s->platform.GetProduct("coin.small");
         // Reusing the recorded transaction id makes this the same purchase again, so the second
         // delivery must not raise the coins above 500.
         again.transactionID = s->book.Records().back()->TransactionID;
         s->store.ProcessPurchase(again);
         return s.get();
     },
     {500, false, 1, 0, 1.99f, 1, 1, true}},
    {"OwnedRemoveAdsRestoredAtStart",
     [](Device& d, std::unique_ptr<Session>& s, Listener& l) {
         Buy(*s, l, "removeads");
         // Two restarts in a row show that restoring an owned product does not pay its 300 coins
         // again at either start.
         s = Restart(d, s);
         s = Restart(d, s);
         return s.get();
     },
     {300, true, 1, 0, 2.99f, 0, 1, true}},
};

class PurchasePath : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(PurchasePath, GrantsRecordsAndReportsExactlyOnce) {
    const PurchaseCase& c = GetParam();
    // Declared before the session so that it is destroyed after it.
    Device device;
    auto session = std::make_unique<Session>(device);
    session->Boot();
    Listener listener;
    Session* s = c.run(device, session, listener);
    const Expect& e = c.expect;
    EXPECT_EQ(s->coins.GetValue(), e.coins);
    EXPECT_EQ(s->removeAds.GetValue(), e.removeAds);
    EXPECT_EQ(listener.successes, e.successes);
    EXPECT_EQ(listener.failures, e.failures);
    EXPECT_FLOAT_EQ(s->totalSpending.GetValue(), e.spending);
    EXPECT_EQ(s->analytics.CountOf("LogInAppPurchased"), e.logged);
    // Reads the book back from its saved text, so the checks below cover what a restart would
    // find.
    s->book.Load();
    EXPECT_EQ(s->book.Records().size(), e.records);
    for (const auto& r : s->book.Records()) {
        EXPECT_EQ(r->Status, "RewardClaimed");
    }
    EXPECT_EQ(s->premiumUser.GetValue(), e.premium);
    // Once the listener has heard a result, the store must be free for the next purchase. Rows
    // without a result are left out, as one of them ends while still waiting.
    if (e.successes + e.failures > 0) {
        EXPECT_FALSE(s->store.IAPInProgress());
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Store, PurchasePath, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IAPStore, OnePurchaseAtATimeAndARefusalKeepsTheRunningSource) {
    Device device;
    Session s(device);
    Listener first, second;
    EXPECT_FALSE(s.store.PurcahseItem(s.store.GetIAPItem("coin.small"), IAPSource::Shop, &first)); // not ready
    s.Boot();
    s.platform.ScriptAnswer(PurchaseAnswer::Complete);
    EXPECT_TRUE(s.store.PurcahseItem(s.store.GetIAPItem("coin.small"), IAPSource::MainMenuShop, &first));
    // The refused purchase must not overwrite the source, because the first one still needs it
    // when it is logged as "main_menu_shop".
    EXPECT_FALSE(s.store.PurcahseItem(s.store.GetIAPItem("bundle.starter"), IAPSource::FSPShop, &second));
    EXPECT_EQ(s.store.LastSource(), IAPSource::MainMenuShop);
    s.Frames(3);
    ASSERT_EQ(s.analytics.CountOf("LogInAppPurchased"), 1);
    EXPECT_EQ(s.analytics.Calls().back().args.front(), "main_menu_shop");
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes + second.failures, 0);
    EXPECT_EQ(s.lastAdShow.GetValue(), static_cast<int32_t>(Start));
}

TEST(IAPStore, AMissingPlacementTextFallsBackToTheSourceName) {
    Device device;
    Session s(device);
    s.Boot();
    Listener l;
    // No placement text is set for this source, so the analytics get the name of the enum value.
    EXPECT_TRUE(s.store.PurcahseItem(s.store.GetIAPItem("coin.small"), IAPSource::FSPPiggyBankPanel, &l));
    s.Frames(3);
    ASSERT_GE(s.analytics.Calls().size(), 1u);
    EXPECT_EQ(s.analytics.Calls().back().method, "LogInAppPurchased");
    EXPECT_EQ(s.analytics.Calls().back().args.front(), "FSPPiggyBankPanel");
}

TEST(IAPStore, ADeferredPurchaseWhileAnotherWaitsLeavesTheListenerWaiting) {
    Device device;
    Session s(device);
    s.Boot();
    Listener l;
    s.platform.ScriptAnswer(PurchaseAnswer::NoAnswer);
    EXPECT_TRUE(s.store.PurcahseItem(s.store.GetIAPItem("bundle.starter"), IAPSource::Shop, &l));
    // The deferred product is not the one being waited for. Its 500 coins are paid, but the
    // running purchase stays open and no spending is added.
    s.platform.InjectDeferredPurchase("coin.small");
    s.Frames(3);
    EXPECT_EQ(s.coins.GetValue(), 500);
    EXPECT_EQ(l.successes + l.failures, 0);
    EXPECT_TRUE(s.store.IAPInProgress());
    EXPECT_FLOAT_EQ(s.totalSpending.GetValue(), 0.0f);
}

TEST(IAPStore, PendingRecordsAtStartAreGrantedOneAtATimeAndInvalidOnesDropped) {
    Device device;
    // A and C are complete, while B has an empty payload and is dropped. The first start pays A
    // and leaves C pending, so two records remain; the second start pays C and brings the coins to
    // 1000.
    device.prefs.SetString(
        "InAppRecords",
        R"({"Records":[{"TransactionID":"A","SkuId":"coin.small","Status":"IAPCallbackRecieved","Time":"01/01/2026 00:00:00","Payload":"p"},)"
        R"({"TransactionID":"B","SkuId":"coin.small","Status":"IAPCallbackRecieved","Time":"01/01/2026 00:00:00","Payload":""},)"
        R"({"TransactionID":"C","SkuId":"coin.small","Status":"IAPCallbackRecieved","Time":"01/01/2026 00:00:00","Payload":"p"}]})");
    {
        // The block ends this session before the next one opens on the same device.
        Session s(device);
        s.Boot();
        EXPECT_EQ(s.coins.GetValue(), 500);
        s.book.Load();
        ASSERT_EQ(s.book.Records().size(), 2u);
        EXPECT_EQ(s.book.Records()[0]->Status, "RewardClaimed");
        EXPECT_EQ(s.book.Records()[1]->Status, "IAPCallbackRecieved");
    }
    Session again(device);
    again.Boot();
    EXPECT_EQ(again.coins.GetValue(), 1000);
}

TEST(IAPRecordBook, SavesTheFiveTextsInOrderAndADamagedTextIsAnEmptyBook) {
    Device device;
    Session s(device);
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, which gives 01:02:03 in the text.
    Keel::Store::IAPRecord r{"T1", "coin.small", "IAPCallbackRecieved", Keel::Store::FormatRecordTime(Start + 3723), "p"};
    s.book.AddRecord(r);
    // Compared as exact text, so the order of the keys is part of the saved format.
    EXPECT_EQ(s.records.GetValue(),
              R"({"Records":[{"TransactionID":"T1","SkuId":"coin.small","Status":"IAPCallbackRecieved",)"
              R"("Time":"01/01/2026 01:02:03","Payload":"p"}]})");
    s.records.SetValue("{not json");
    s.book.Load();
    EXPECT_TRUE(s.book.Records().empty());
    // An unknown status counts as claimed, so a record that cannot be read properly is not paid
    // again.
    EXPECT_EQ(Keel::Store::ParseRecordStatus("whatever"), Keel::Store::IAPRecordStatus::RewardClaimed);
}

TEST(IAPRecordBook, ACloudCopyNeverBringsPurchasesToGrantAgain) {
    Device device;
    Session s(device);
    // The same pending record pays 500 coins at boot when it comes from the device's own storage.
    // Brought in through Update, it must pay nothing.
    s.records.Update(std::string(
        R"({"Records":[{"TransactionID":"A","SkuId":"coin.small","Status":"IAPCallbackRecieved","Time":"","Payload":"p"}]})"));
    s.Boot();
    EXPECT_EQ(s.coins.GetValue(), 0);
}

TEST(IAPStore, PriceTexts) {
    Device device;
    Session s(device);
    Keel::Store::IAPItem* item = s.store.GetIAPItem("bundle.starter");
    // Before the store is ready, the item falls back to its own price, while the store's lookup
    // answers a zero price. After boot both give the platform's text, and an unknown id keeps the
    // zero price.
    EXPECT_EQ(item->GetLocalizePrice(), "$4.99");
    EXPECT_EQ(s.store.GetLocalizePrice("bundle.starter"), "$ 0.00");
    s.Boot();
    EXPECT_EQ(item->GetLocalizePrice(), "USD 4.99");
    EXPECT_EQ(s.store.GetLocalizePrice("bundle.starter"), "USD 4.99");
    EXPECT_EQ(s.store.GetLocalizePrice("nothing"), "$ 0.00");
}

} // namespace
