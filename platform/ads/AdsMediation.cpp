/*
 * Plays the part of an ad SDK without showing ads: it stores the settings it is given and answers
 * variables from a map. Starting it posts a delayed callback on the main loop, which sets the
 * ready flag and runs the registered handlers. Handlers must be added before that moment, as later
 * ones are stored but not called.
 */
#include "platform/ads/AdsMediation.h"

#include "engine/Log.h"
#include "platform/Profile.h"
#include "platform/sdk/MainLoopQueue.h"

#include <nlohmann/json.hpp>

namespace Platform::Ads {

LocalAdsMediation::LocalAdsMediation(MainLoopQueue& loop, int readyAfterFrames)
    : loop_(loop), readyAfterFrames_(readyAfterFrames) {}

void LocalAdsMediation::LoadVariables(const std::string& path) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        return;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("[ERROR][ADS] The A/B variable table does not parse; no variables are set");
        return;
    }
    variables_.clear();
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (it->is_string()) {
            variables_[it.key()] = it->get<std::string>();
        } else if (it->is_number() || it->is_boolean()) {
            // The JSON text becomes the value, so 3 is stored as "3" and true as "true"; null,
            // arrays and objects are skipped.
            variables_[it.key()] = it->dump();
        }
    }
}

void LocalAdsMediation::InitializeSdk() {
    ++initializeCalls_;
    // Repeated calls are counted but start nothing twice. With Never, starting_ stays false, so a
    // call after SetReadyAfterFrames can still start it.
    if (initialized_ || starting_ || readyAfterFrames_ == Never) {
        return;
    }
    starting_ = true;
    loop_.Post(readyAfterFrames_, [this] { BecomeReady(); });
}

void LocalAdsMediation::BecomeReady() {
    // The flags change first, so a handler that asks IsInitialized gets true.
    starting_ = false;
    initialized_ = true;
    auto handlers = initializedHandlers_; // a handler may remove itself
    for (auto& [id, handler] : handlers) {
        if (handler) {
            handler();
        }
    }
}

int LocalAdsMediation::OnInitialized(std::function<void()> handler) {
    // Ids are not reused, so a stale one removes nothing.
    int id = nextHandlerId_++;
    initializedHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void LocalAdsMediation::RemoveInitializedHandler(int id) {
    std::erase_if(initializedHandlers_, [id](const auto& e) { return e.first == id; });
}

void LocalAdsMediation::CreateBanner(const std::string& /*unitId*/, BannerPosition /*position*/) {
    bannerCreated_ = true;
}

void LocalAdsMediation::SetBannerExtraParameter(const std::string& /*unitId*/, const std::string& key,
                                                const std::string& value) {
    bannerParameters_[key] = value;
}

void LocalAdsMediation::SetBannerBackgroundColor(const std::string& /*unitId*/, uint32_t rgba) {
    bannerBackground_ = rgba;
}

std::optional<std::string> LocalAdsMediation::GetVariable(const std::string& name) const {
    auto it = variables_.find(name);
    if (it == variables_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace Platform::Ads
