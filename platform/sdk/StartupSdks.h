#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class MainLoopQueue;
}

namespace Platform::Sdk {

// What the start-up asked of the outside analytics SDKs, in order, one text per call (no keys or tokens).
class SdkCallLog {
public:
    void Add(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& Calls() const { return calls_; }
    int CountOf(const std::string& call) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

// The social-network SDK as far as the start-up needs it.
class ISocialNetworkSdk {
public:
    virtual ~ISocialNetworkSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitComplete` comes on the main loop once the SDK has tried to start; `onHideGame` tells whether the game
    // is shown while the SDK puts its own screen up.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
};

using AttributionRecord = std::map<std::string, std::string>;

class IAttributionSdk {
public:
    struct Config {
        std::string appToken;
        std::string environment;
        std::string logLevel;
        std::function<void(const AttributionRecord&)> attributionChanged;
    };
    virtual ~IAttributionSdk() = default;
    virtual void Start(const Config& config) = 0;
};

class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    virtual void Initialize() = 0;
};

class IEventAnalyticsSdk {
public:
    struct Config {
        std::string developmentKey;
        std::string liveKey;
        std::string collectUrl;
        std::string engageUrl;
        int environment = 0;
    };
    virtual ~IEventAnalyticsSdk() = default;
    virtual void SetDebugLogging() = 0;
    virtual void SetClientVersion(const std::string& version) = 0;
    // The SDK's own configuration asset, when the content carries one.
    virtual std::optional<Config> ConfigurationAsset() const = 0;
    virtual void StartSdk(const Config& config, const std::string& userId) = 0;
};

// The desktop stand-ins: each records its calls in the shared log; the social network reports its start a few
// frames later on the main loop. A switch makes a service throw, so tests can show the start-up goes on.
class LocalSocialNetworkSdk final : public ISocialNetworkSdk {
public:
    LocalSocialNetworkSdk(MainLoopQueue& loop, SdkCallLog& log, int initAfterFrames = 1)
        : loop_(loop), log_(log), initAfterFrames_(initAfterFrames) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override { log_.Add("SocialNetwork.ActivateApp"); }
    // Makes the next start fail: the completion comes, but the SDK stays uninitialised.
    void SetFailStart(bool fail) { failStart_ = fail; }

private:
    MainLoopQueue& loop_;
    SdkCallLog& log_;
    int initAfterFrames_;
    bool initialized_ = false;
    bool failStart_ = false;
};

class LocalAttributionSdk final : public IAttributionSdk {
public:
    explicit LocalAttributionSdk(SdkCallLog& log) : log_(log) {}
    void Start(const Config& config) override;
    // Delivers an attribution change as the real service would after an install.
    void RaiseAttributionChanged(const AttributionRecord& record);

private:
    SdkCallLog& log_;
    std::function<void(const AttributionRecord&)> changed_;
};

class LocalGameAnalyticsSdk final : public IGameAnalyticsSdk {
public:
    explicit LocalGameAnalyticsSdk(SdkCallLog& log) : log_(log) {}
    void Initialize() override { log_.Add("GameAnalytics.Initialize"); }

private:
    SdkCallLog& log_;
};

class LocalEventAnalyticsSdk final : public IEventAnalyticsSdk {
public:
    explicit LocalEventAnalyticsSdk(SdkCallLog& log) : log_(log) {}
    void SetDebugLogging() override { log_.Add("EventAnalytics.SetDebugLogging"); }
    void SetClientVersion(const std::string& version) override { log_.Add("EventAnalytics.ClientVersion " + version); }
    std::optional<Config> ConfigurationAsset() const override { return asset_; }
    void StartSdk(const Config& config, const std::string& userId) override;

    void SetConfigurationAsset(std::optional<Config> asset) { asset_ = std::move(asset); }
    void SetThrowOnStart(bool on) { throwOnStart_ = on; }
    const std::string& StartedUserId() const { return userId_; }
    int StartedEnvironment() const { return environment_; }

private:
    SdkCallLog& log_;
    std::optional<Config> asset_;
    bool throwOnStart_ = false;
    std::string userId_;
    int environment_ = -1;
};

} // namespace Platform::Sdk
