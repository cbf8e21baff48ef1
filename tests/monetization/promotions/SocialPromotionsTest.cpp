/*
 * Follows a promotion list from its remote JSON text to its effects on flags, amounts and the
 * double tiles booster. Fetch stores a text and runs the reader's update, which compares the
 * entries with the player's level and then grants or takes back. The last test skips that update
 * and ticks a SocialBasedBonus against the parsed list alone.
 */
#include "monetization/promotions/SocialRemoteReader.h"
#include "support/MoneyRig.h"

#include <gtest/gtest.h>

namespace {

using namespace MoneyTest;
using QM::Monetization::SocialType;

struct Promotions {
    Session& s;
    Keel::Variables::String remote;
    Keel::Variables::Int level;
    Keel::Variables::DBBool gotTiles, gotJigsaw;
    Keel::Variables::Bool tilesActive, jigsawActive;
    Keel::Variables::Int tilesAmount, jigsawAmount;
    QM::Monetization::SocialRemoteReaderImpl reader;

    explicit Promotions(Session& session) : s(session) {
        s.Saved(gotTiles, "HasGottenDoubleTiles");
        s.Saved(gotJigsaw, "HasGottenJigsaw");
        reader.RemoteString = &remote;
        reader.Gamelevel = &level;
        // Only double tiles comes with a booster and a duration to grant. The jigsaw entry has
        // null for both, so it just switches its flag and amount.
        reader.Infos.push_back({SocialType::DoubleTiles, &gotTiles, &tilesAmount, &tilesActive, &s.doubleTiles,
                                &s.doubleTilesDuration});
        reader.Infos.push_back({SocialType::JigsawDiscount, &gotJigsaw, &jigsawAmount, &jigsawActive, nullptr, nullptr});
    }
    void Fetch(const std::string& text) {
        remote.SetValue(text);
        reader.UpdateEvents();
    }
};

// Type 2 reads as double tiles from level 10, type 3 as the jigsaw discount from level 1.
const char* On = R"({"SocialEventList":[{"EventType":2,"LevelRequired":10,"RewardAmount":0,"IsActive":true},)"
                 R"({"EventType":3,"LevelRequired":1,"RewardAmount":30,"IsActive":true}]})";
const char* Off = R"({"SocialEventList":[{"EventType":2,"LevelRequired":10,"IsActive":false}]})";

TEST(SocialRemoteReader, ARunningPromotionGrantsAYearAndIsTakenBackOnce) {
    Device device;
    Session s(device);
    Promotions p(s);
    p.level.SetValue(12);
    p.Fetch(On);
    EXPECT_TRUE(s.doubleTilesActive.GetValue());
    // 31536000 seconds are 365 days of 86400.
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start + 31536000);
    EXPECT_TRUE(p.gotTiles.GetValue());
    EXPECT_TRUE(p.jigsawActive.GetValue());
    EXPECT_EQ(p.jigsawAmount.GetValue(), 30);
    // Stays false because the jigsaw entry has no booster that could have been granted.
    EXPECT_FALSE(p.gotJigsaw.GetValue());

    p.Fetch(Off);
    EXPECT_FALSE(s.doubleTilesActive.GetValue());
    // Taking the year back puts the end at the present time, and the clock has not moved since
    // Start.
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start);
    EXPECT_FALSE(p.gotTiles.GetValue());
    EXPECT_FALSE(p.jigsawActive.GetValue()); // missing from the list: off

    // This minute comes from another grant. The taken-back mark is already cleared, so a second
    // Off must leave it alone.
    s.rewards.GiveReward({&s.doubleTilesKind, 60});
    p.Fetch(Off);
    EXPECT_TRUE(s.doubleTilesActive.GetValue()); // nothing more is taken back
}

TEST(SocialRemoteReader, BelowTheLevelNothingIsGrantedAndBadTextKeepsTheLastGoodList) {
    Device device;
    Session s(device);
    Promotions p(s);
    p.level.SetValue(9);
    p.Fetch(On);
    EXPECT_FALSE(s.doubleTilesActive.GetValue());
    EXPECT_FALSE(p.gotTiles.GetValue());
    p.level.SetValue(10);
    // The list from the first fetch survives the broken text, and level 10 meets its limit of 10
    // exactly.
    p.Fetch("{broken");
    EXPECT_TRUE(p.reader.CanShow(SocialType::DoubleTiles));
    EXPECT_FALSE(p.reader.CanShow(SocialType::None));
    p.Fetch(R"({"SocialEventList":[{"EventType":2,"LevelRequired":99,"IsActive":true},)"
            R"({"EventType":2,"LevelRequired":1,"IsActive":true}]})");
    EXPECT_FALSE(p.reader.CanShow(SocialType::DoubleTiles)); // the first of two entries counts
}

TEST(SocialBasedBonus, OnWhileThePromotionRunsThenTheTimeCheckTakesOver) {
    Device device;
    Session s(device);
    Promotions p(s);
    QM::Monetization::SocialBasedBonus bonus;
    Keel::Variables::DBInt end;
    Keel::Variables::Bool active;
    s.Saved(end, "SocialBonusEnd");
    bonus.EndTime = &end;
    bonus.IsActive = &active;
    bonus.SocialRemoteReader = &p.reader;
    bonus.Type = SocialType::DoubleTiles;
    p.level.SetValue(20);
    p.remote.SetValue(On);
    // Parsing straight into Data leaves the reader's own grants out, so only the bonus can change
    // the flag.
    p.reader.Data = {};
    QM::Monetization::SocialRemoteReaderImpl::Parse(On, p.reader.Data);
    active.SetValue(true);
    bonus.OnTick();
    EXPECT_TRUE(active.GetValue());
    QM::Monetization::SocialRemoteReaderImpl::Parse(Off, p.reader.Data);
    // The end time was never set, so with the promotion off no time is left and the tick switches
    // the bonus off.
    bonus.OnTick();
    EXPECT_FALSE(active.GetValue());
}

} // namespace
