/*
 * Decides whether a full-screen placement may be shown for a given source. Configure reads the
 * settings and keeps the popup and saved flag as names, and Wire must follow to turn those names
 * into objects. IsValid then checks content, source and limits, while Show records a showing so
 * that later checks count it.
 */
#include "monetization/placement/FullScreenPlacement.h"

#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace QM::Application {
namespace {

// Positions are the enum's values, as both conversions below cast between index and enum. A new
// source needs its name at the matching place.
constexpr std::array<std::string_view, FullScreenPlacementSourceCount> SourceNames = {
    "MainMenu",
    "LevelCompleteClose",
    "LevelFailClose",
    "LevelStart",
    "LevelResume",
    "DailyChallengeLevelCompleteClose",
    "DailyChallengeLevelFailClose",
    "JigsawCollectClose",
    "JigsawGalleryClose",
    "PiggyBankClose",
    "SpinWheelClose",
    "InGameSettingsClose",
    "ShopClose",
    "ShopAfterPowerupClose",
    "MainMenuSettingsClose",
    "PowerupRefillViewClose",
};

} // namespace

// Values outside the table, such as a bad cast, give "Unknown" instead of reading past the array.
std::string_view FullScreenPlacementSourceName(FullScreenPlacementSource source) {
    const auto i = static_cast<int32_t>(source);
    return (i >= 0 && i < FullScreenPlacementSourceCount) ? SourceNames[static_cast<size_t>(i)] : "Unknown";
}

// Tries the names first, then a decimal index: both "LevelStart" and "3" give LevelStart. The
// number must fill the whole text, so "3x" is refused, as is "-1".
std::optional<FullScreenPlacementSource> ParseFullScreenPlacementSource(std::string_view text) {
    for (size_t i = 0; i < SourceNames.size(); ++i) {
        if (SourceNames[i] == text) {
            return static_cast<FullScreenPlacementSource>(i);
        }
    }
    int32_t value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0 && value < FullScreenPlacementSourceCount) {
        return static_cast<FullScreenPlacementSource>(value);
    }
    return std::nullopt;
}

void FullScreenPlacement::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("Ad"); it != fields.end()) {
        // The range is checked on the 64-bit value before the cast, so a huge number cannot wrap
        // into a valid one.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 2) {
            Ad = static_cast<ShowAd>(it->get<int32_t>());
        } else if (it->is_string() && (*it == "None" || *it == "Before" || *it == "After")) {
            Ad = *it == "None" ? ShowAd::None : (*it == "Before" ? ShowAd::Before : ShowAd::After);
        } else {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": \"Ad\" is not None, Before or After; kept None");
        }
    }
    Keel::Variables::ReadField(fields, "Priority", Priority, name());
    Keel::Variables::ReadField(fields, "FrequencyInSession", FrequencyInSession, name());
    Keel::Variables::ReadField(fields, "State", stateName_, name());
    Keel::Variables::ReadField(fields, "ShownInLifeTime", shownInLifeTimeName_, name());
    if (auto it = fields.find("AllowedSources"); it != fields.end() && it->is_array()) {
        // The configured list replaces the earlier one; unknown entries are logged and left out.
        AllowedSources.clear();
        for (const auto& entry : *it) {
            std::optional<FullScreenPlacementSource> source;
            if (entry.is_string()) {
                source = ParseFullScreenPlacementSource(entry.get<std::string>());
            } else if (entry.is_number_integer()) {
                // Turned into text so that numbers pass through the same range check as strings.
                source = ParseFullScreenPlacementSource(std::to_string(entry.get<int64_t>()));
            }
            if (source) {
                AllowedSources.push_back(*source);
            } else {
                Engine::Log::Error("[ERR][CONTENT] " + name() + ": unknown placement source " + entry.dump() +
                                   " skipped");
            }
        }
    }
}

// Resolves the names stored by Configure, so it has to run after it.
void FullScreenPlacement::Wire(const AssetFinder& find) {
    if (!stateName_.empty()) {
        // A popup that is not built yet is simply absent: the placement then has nothing to show.
        State = dynamic_cast<UIViewState*>(find(stateName_));
    }
    if (!shownInLifeTimeName_.empty()) {
        ShownInLifeTime = dynamic_cast<Keel::Variables::DBBool*>(find(shownInLifeTimeName_));
        // Without the flag the pointer stays null, and IsValid falls back to the session limit.
        if (!ShownInLifeTime) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": no saved flag named " + shownInLifeTimeName_);
        }
    }
}

// Only records the showing; it opens nothing itself. The session count is kept in this object,
// while the flag is a saved value.
void FullScreenPlacement::Show() {
    ++SessionCount;
    if (ShownInLifeTime) {
        ShownInLifeTime->SetValue(true);
    }
}

// The base version accepts everything and IsValid does not call it, so a caller has to ask both.
bool FullScreenPlacement::CanShow(int32_t /*level*/, UICloseReasons /*reason*/, FullScreenPlacementSource /*source*/) {
    return true;
}

bool FullScreenPlacement::HasSomethingToShow() const {
    return State != nullptr || Ad != ShowAd::None;
}

bool FullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    if (!HasSomethingToShow()) {
        return false;
    }
    // An empty source list matches nothing, so such a placement is never valid.
    if (std::find(AllowedSources.begin(), AllowedSources.end(), source) == AllowedSources.end()) {
        return false;
    }
    // A lifetime flag overrides the session limit: once it is set the placement stays invalid, and
    // until then FrequencyInSession is ignored.
    if (ShownInLifeTime) {
        return !ShownInLifeTime->GetValue();
    }
    // -1 means no limit. A limit of 2 allows counts 0 and 1, and a limit of 0 allows none.
    return FrequencyInSession == -1 || SessionCount < FrequencyInSession;
}

} // namespace QM::Application
