/*
 * Checks the social kit's facade, the controller behind it and the parsing of its settings and
 * rewards. A call on SocialFeature goes out through static events, and whoever has subscribed
 * answers through the callback it was given; with no subscriber the call ends there.
 * ServerController subscribes when it is created and must let go on clean-up or quit. Events and
 * settings are static and outlive a test, so tests that touch them have to put them back.
 */
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "social/kit/EventManager.h"
#include "social/kit/ServerController.h"
#include "social/kit/SocialFeature.h"
#include "social/kit/SocialFeaturesConfigs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Brannock::SocialFeature;

struct ProfileService {
    int userDataCalls = 0;
    // Answers inside the call itself, so a test can check the result on the next line.
    void OnGetUserData(const TextCallback& callback) {
        ++userDataCalls;
        callback(std::string("{}"));
    }
};

std::unique_ptr<SocialFeaturesConfigs> KitSwitchedOff() {
    auto configs = std::make_unique<SocialFeaturesConfigs>();
    configs->General.EnableSocialKit = false;
    return configs;
}

TEST(SocialFeature, WithNoSubscriberACallDoesNothingAndItsCallbackNeverComes) {
    int answers = 0;
    // The callbacks are dropped, not kept for later: even the report that the SDK is initialised
    // brings no answer.
    SocialFeature::GetUserData([&](const std::optional<std::string>&) { ++answers; });
    SocialFeature::UpdateUserData("{}", [&](bool) { ++answers; });
    SocialFeature::InitializeSdk([&](const LoadGameData&) { ++answers; });
    EventManager::SdkInitialised();
    EXPECT_EQ(answers, 0);
}

TEST(SocialFeature, AHandlerSubscribedTwiceRunsTwiceUntilOneSubscriptionIsRemoved) {
    ProfileService service;
    const auto handler = SignatureMethod3::Bind(&service, &ProfileService::OnGetUserData);
    // Two equal subscriptions are both kept, so the first request makes two calls. Removing takes
    // off just one of them, and the second request adds a single call: 2 + 1 = 3.
    SocialFeatureEvents::OnGetUserDataEvent.Add(handler);
    SocialFeatureEvents::OnGetUserDataEvent.Add(handler);
    std::vector<std::string> answers;
    SocialFeature::GetUserData([&](const std::optional<std::string>& text) { answers.push_back(text.value_or("")); });
    EXPECT_EQ(service.userDataCalls, 2);
    SocialFeatureEvents::OnGetUserDataEvent.Remove(handler);
    SocialFeature::GetUserData([&](const std::optional<std::string>& text) { answers.push_back(text.value_or("")); });
    EXPECT_EQ(service.userDataCalls, 3);
    EXPECT_EQ(answers, (std::vector<std::string>{"{}", "{}", "{}"}));
    // Takes off the remaining subscription. It points at the local service, and the static event
    // would otherwise keep it after the test.
    SocialFeatureEvents::OnGetUserDataEvent.Remove(handler);
}

class ServerControllerTest : public ::testing::Test {
protected:
    // The settings must be in place before a test creates the controller, which then starts with
    // the kit off.
    void SetUp() override { SocialFeaturesConfigs::Set(KitSwitchedOff()); }
    void TearDown() override {
        SocialFeaturesConfigs::Set(nullptr);
        SocialFeaturesConfigs::SetResources(nullptr);
    }
    Engine::Runtime rt;
};

TEST_F(ServerControllerTest, WithTheKitOffTheStartAnswersOnceAtOnceWithACompletedRecordAndNoSave) {
    auto* controller = Internal::ServerController::OnAppPreInitialize(rt);
    std::vector<LoadGameData> records;
    // No step runs before the checks, so the answer has to come from within the call.
    SocialFeature::InitializeSdk([&](const LoadGameData& d) { records.push_back(d); });
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].Progress, 1.0f);
    EXPECT_TRUE(records[0].Completed);
    // An absent UserState is how the record says that there is no save.
    EXPECT_FALSE(records[0].UserState.has_value());
    EXPECT_FALSE(controller->GetObject()->ActiveSelf()) << "nothing of the kit runs while it is off";

    // A second start does nothing at all.
    SocialFeature::InitializeSdk([&](const LoadGameData& d) { records.push_back(d); });
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(ServerControllerTest, CleanupTearsTheKitDownAndReportsDone) {
    Internal::ServerController::OnAppPreInitialize(rt);
    std::vector<bool> done;
    SocialFeature::Cleanup([&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(done, (std::vector<bool>{true}));
    // A step of zero length is enough for the controller's object to be gone, without moving time
    // on.
    rt.Step(0.0f);
    EXPECT_EQ(rt.PersistentRoot()->Find(Internal::ServerController::ObjectName), nullptr);
    int answers = 0;
    SocialFeature::InitializeSdk([&](const LoadGameData&) { ++answers; });
    EXPECT_EQ(answers, 0) << "after the clean-up nobody answers the start any more";
}

TEST_F(ServerControllerTest, AQuitTearsTheKitDownSoTheFacadeReachesNobody) {
    Internal::ServerController::OnAppPreInitialize(rt);
    // With the kit off a start is normally answered once, so zero answers after the quit show that
    // the subscription is gone and not merely that the kit is off.
    rt.App().RaiseQuit();
    int answers = 0;
    SocialFeature::InitializeSdk([&](const LoadGameData&) { ++answers; });
    EXPECT_EQ(answers, 0);
}

TEST(SocialFeaturesConfigs, ReadsBothSectionsAndKeepsDefaultsForWhatIsMissingOrWrong) {
    auto configs = SocialFeaturesConfigs::Parse(
        R"({"General":{"EnableSocialKit":false,"Environment":"Dev"},"Services":{"EnableTeamService":"no"}})");
    ASSERT_NE(configs, nullptr);
    EXPECT_FALSE(configs->General.EnableSocialKit);
    EXPECT_EQ(configs->General.Environment, Environment::Dev);
    EXPECT_TRUE(configs->Services.EnableTeamService);
    EXPECT_TRUE(configs->Services.EnableUserProfileService);
    // A root that is not an object and text that is not JSON both give null, so callers must check
    // the result before using it.
    EXPECT_EQ(SocialFeaturesConfigs::Parse("[1,2]"), nullptr);
    EXPECT_EQ(SocialFeaturesConfigs::Parse("{broken"), nullptr);
}

TEST(SocialFeaturesConfigs, WithoutTheSettingsAssetTheKitStaysOff) {
    // The capture has to exist before the setting is read, because that read is what logs the
    // message.
    Engine::LogCapture logs;
    SocialFeaturesConfigs::SetResources(nullptr);
    EXPECT_FALSE(GeneralSettings::EnableSocialKit());
    EXPECT_TRUE(logs.Contains("SocialFeaturesConfigs is missing"));
}

TEST(RewardsData, MissingMembersAreZeroAndOtherMembersAreIgnored) {
    // userLevel is left out and must read as 0, while the unknown member extra must not make the
    // parse fail. A root that is not an object gives no rewards at all, which differs from rewards
    // that are all zero.
    auto rewards = RewardsData::FromJson(nlohmann::json::parse(
        R"({"addCoins":500,"addHints":2,"removeAds":false,"premiumSlotUnlock":true,"livesCount":5,"extra":1})"));
    ASSERT_TRUE(rewards.has_value());
    EXPECT_EQ(rewards->addCoins, 500);
    EXPECT_EQ(rewards->addHints, 2);
    EXPECT_EQ(rewards->userLevel, 0);
    EXPECT_TRUE(rewards->premiumSlotUnlock);
    EXPECT_EQ(rewards->livesCount, 5);
    EXPECT_FALSE(RewardsData::FromJson(nlohmann::json::array()).has_value());
}

} // namespace
