#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class MainLoopQueue;
}

namespace Platform::Ads {

// What the mediation reports with every ad callback.
struct AdInfo {
    std::string network;
    std::string placement;
    double revenue = 0.0;
    std::string precision;
};

struct AdReward {
    std::string label;
    int32_t amount = 0;
};

// The callbacks of one full-screen ad format. Each list is called in the order handlers were added.
struct FullScreenAdEvents {
    using InfoHandler = std::function<void(const std::string& unitId, const AdInfo& info)>;
    using ErrorHandler = std::function<void(const std::string& unitId, int32_t errorCode)>;
    using DisplayErrorHandler = std::function<void(const std::string& unitId, int32_t errorCode, const AdInfo& info)>;
    using RewardHandler = std::function<void(const std::string& unitId, const AdReward& reward, const AdInfo& info)>;

    std::vector<InfoHandler> Displayed;
    std::vector<DisplayErrorHandler> DisplayFailed;
    std::vector<ErrorHandler> LoadFailed;
    std::vector<InfoHandler> Hidden;
    std::vector<InfoHandler> Loaded;
    std::vector<RewardHandler> RewardReceived; // rewarded format only
};

enum class BannerPosition { BottomCenter, TopCenter };

// The ad-mediation SDK as the game's start-up and ad objects see it.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the SDK; the handlers added with OnInitialized hear it once it is ready, on the main loop.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // Answers an id that RemoveInitializedHandler takes back.
    virtual int OnInitialized(std::function<void()> handler) = 0;
    virtual void RemoveInitializedHandler(int id) = 0;

    // The interstitial format's callbacks also serve the app-open unit.
    virtual FullScreenAdEvents& InterstitialEvents() = 0;
    virtual FullScreenAdEvents& RewardedEvents() = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unitId, uint32_t rgba) = 0;

    // A remote A/B variable; none when the table does not hold it.
    virtual std::optional<std::string> GetVariable(const std::string& name) const = 0;
};

// The desktop stand-in: ready a scripted number of frames after the start (or never), A/B variables from a table
// the profile may hold, and a record of what was asked of it. The mediation debugger does nothing.
class LocalAdsMediation final : public IAdsMediation {
public:
    static constexpr int Never = -1;

    LocalAdsMediation(MainLoopQueue& loop, int readyAfterFrames = 2);

    // Frames between the start and the ready callback; Never keeps it from ever coming.
    void SetReadyAfterFrames(int frames) { readyAfterFrames_ = frames; }
    void SetVariables(std::map<std::string, std::string> variables) { variables_ = std::move(variables); }
    // Reads a JSON object of text or number values; a missing file leaves the table empty, a broken one is logged.
    void LoadVariables(const std::string& path);

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    int OnInitialized(std::function<void()> handler) override;
    void RemoveInitializedHandler(int id) override;
    FullScreenAdEvents& InterstitialEvents() override { return interstitial_; }
    FullScreenAdEvents& RewardedEvents() override { return rewarded_; }
    void CreateBanner(const std::string& unitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unitId, uint32_t rgba) override;
    std::optional<std::string> GetVariable(const std::string& name) const override;

    // For tests and the debug panel.
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    int InitializeCalls() const { return initializeCalls_; }
    bool BannerCreated() const { return bannerCreated_; }
    const std::map<std::string, std::string>& BannerParameters() const { return bannerParameters_; }
    uint32_t BannerBackground() const { return bannerBackground_; }

private:
    void BecomeReady();

    MainLoopQueue& loop_;
    int readyAfterFrames_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool starting_ = false;
    int initializeCalls_ = 0;
    int nextHandlerId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> initializedHandlers_;
    FullScreenAdEvents interstitial_;
    FullScreenAdEvents rewarded_;
    std::map<std::string, std::string> variables_;
    bool bannerCreated_ = false;
    std::map<std::string, std::string> bannerParameters_;
    uint32_t bannerBackground_ = 0xFFFFFFFFu;
};

} // namespace Platform::Ads
