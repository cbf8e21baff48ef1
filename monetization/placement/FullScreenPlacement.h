#pragma once

#include "core/Asset.h"
#include "core/ui/UICloseReasons.h"
#include "monetization/placement/FullScreenPlacementSource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIViewState;
namespace Keel::Variables {
class DBBool;
}

namespace QM::Application {

// Whether a full-screen ad goes with a placement, before or after its popup.
enum class ShowAd : int32_t { None = 0, Before = 1, After = 2 };

// Finds a long-lived asset by its content name; null when there is none.
using AssetFinder = std::function<Keel::Asset*(const std::string& name)>;

// One thing that may be put in front of the player between two screens: a popup, an ad, or both. Content names
// its popup and saved flags; Wire resolves those names once every asset exists.
class FullScreenPlacement : public Keel::Asset {
public:
    ShowAd Ad = ShowAd::None;
    int32_t Priority = 0;
    // Most shows per run; -1 is unlimited.
    int32_t FrequencyInSession = -1;
    // When wired, the placement shows once in the player's lifetime and FrequencyInSession is ignored.
    Keel::Variables::DBBool* ShownInLifeTime = nullptr;
    std::vector<FullScreenPlacementSource> AllowedSources;
    UIViewState* State = nullptr;
    int32_t SessionCount = 0;

    void Configure(const nlohmann::json& fields) override;
    virtual void Wire(const AssetFinder& find);

    virtual UIViewState* ViewState() { return State; }
    virtual void Show();
    virtual bool IsFirstInSession() const { return SessionCount == 0; }
    virtual bool CanShow(int32_t level, UICloseReasons reason, FullScreenPlacementSource source);
    virtual bool IsValid(FullScreenPlacementSource source);

protected:
    // A placement can only be valid when it has something to show: a popup that exists, or an ad.
    virtual bool HasSomethingToShow() const;

    std::string stateName_;
    std::string shownInLifeTimeName_;
};

} // namespace QM::Application
