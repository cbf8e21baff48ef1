#include "platform/sdk/StartupSdks.h"

#include "platform/sdk/MainLoopQueue.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Sdk {

int SdkCallLog::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void LocalSocialNetworkSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/) {
    log_.Add("SocialNetwork.Init");
    loop_.Post(initAfterFrames_, [this, onInitComplete = std::move(onInitComplete)] {
        // The switch is read when the answer runs, so setting it after Init still counts. The flag
        // is set first so the callback sees the result.
        initialized_ = !failStart_;
        if (onInitComplete) {
            onInitComplete();
        }
    });
}

void LocalAttributionSdk::Start(const Config& config) {
    log_.Add("Attribution.Start " + config.environment + " " + config.logLevel);
    changed_ = config.attributionChanged;
}

void LocalAttributionSdk::RaiseAttributionChanged(const AttributionRecord& record) {
    if (changed_) {
        changed_(record);
    }
}

void LocalEventAnalyticsSdk::StartSdk(const Config& config, const std::string& userId) {
    // Throws before logging or storing, so a refused start leaves no trace and the started
    // environment stays at its earlier value, -1 at first.
    if (throwOnStart_) {
        throw std::runtime_error("event-analytics start refused");
    }
    log_.Add("EventAnalytics.StartSdk");
    userId_ = userId;
    environment_ = config.environment;
}

} // namespace Platform::Sdk
