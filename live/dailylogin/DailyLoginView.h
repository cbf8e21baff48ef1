#pragma once

#include "contracts/FullScreenAds.h"
#include "core/ui/UIView.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"

#include <array>
#include <string>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace QM::Chest {
class GameEventWithStarChestSpawnData;
}
namespace QM::Monetization {
class RewardHandler;
}
namespace QM::LiveOps {
class LiveOpsSounds;
}

namespace QM::Meta {

class DailyLoginState;
class DailyLoginSystem;

// One day of the strip: "Day", its number and the tick of a claimed day.
class DayView : public Engine::Component {
public:
    Engine::Text* dayText = nullptr;
    Engine::Text* dayNumberText = nullptr;
    Engine::Object* tickImage = nullptr;
    void SetDay(int day, bool showTick);
};

// A milestone chest of the current stretch.
class ChestView : public Engine::Component {
public:
    Engine::Image* chestImage = nullptr;
    Engine::Object* particles = nullptr;
    Engine::Object* tickImage = nullptr;
    // Closed and open pictures of the copper, silver and gold chests.
    std::array<Engine::SpriteId, 3> closed{};
    std::array<Engine::SpriteId, 3> open{};
    int m_chestType = 1;
    void SetChest(int type);
    void SetChestAsOpened();
};

// The daily-login popup: the day strip, today's reward (coins or a chest), the milestones, claim and the video
// that doubles the coins.
class DailyLoginView : public UIView, public Keel::Ads::IFullScreenAd {
public:
    static constexpr const char* CONTINUE_STREAK_PLACEMENT = "daily_login_continue_streak";
    static constexpr const char* DOUBLE_REWARD_PLACEMENT = "daily_login_double_reward";

    Engine::Object* dailyRewardPanel = nullptr;
    std::array<DayView*, 4> strip{}; // two days before, two after
    Engine::Text* currentDayText = nullptr;
    Engine::Text* dayLabelTxt = nullptr;
    Engine::Object* currentDayRect = nullptr;
    Engine::Image* rewardImage = nullptr;
    Engine::Text* coinRewardText = nullptr;
    Engine::SpriteId coinSprite = Engine::NoSprite;
    std::array<Engine::SpriteId, 3> chestSprites{};
    Engine::Button* claimRewardButton = nullptr;
    Engine::Button* doubleRewardButton = nullptr;
    Engine::Object* doubleRewardObject = nullptr;
    std::array<Engine::Text*, 3> dayTexts{};
    std::array<ChestView*, 3> chests{};
    std::array<int, 3> CoinRewards{20, 25, 30};
    int RewardValue = 0;
    bool mCanShowChest = false;
    DailyLoginSystem* LoginSystem = nullptr;
    QM::Monetization::RewardHandler* RewardHandler = nullptr;
    DailyLoginState* State = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    QM::Chest::GameEventWithStarChestSpawnData* ShowStarChestEvent = nullptr;
    QM::LiveOps::LiveOpsSounds* Sounds = nullptr;

    // One plain claim per run of the game.
    static bool& RewardClaimed();

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void ShowDay(int day);
    void OnClaimRewardBtn();
    void OnRewardVideoButtonTapped();
    void OnClaimDoubleRewardBtn(bool isWatched);
    void GiveReward(int multiplier);
    static bool IsChestDay(int day) { return day == 5 || (day > 0 && day % 15 == 0); }
    static std::array<int, 3> MilestoneDays(int day);

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool watched, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AfterClaim();
    void Close();
    bool _claimedHere = false;
    bool _rewardSet = false;
    int claimId_ = -1;
    int doubleId_ = -1;
};

} // namespace QM::Meta
