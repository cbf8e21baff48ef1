#pragma once

#include "contracts/SocialRemoteReader.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Monetization {

class TimedBonus;

enum class SocialType : int32_t {
    InfiniteLives = 0,
    PiggyDouble = 1,
    DoubleTiles = 2,
    JigsawDiscount = 3,
    UnlimitedUndos = 4,
    None = 5,
};

// One promotion as configured remotely.
struct SocialEventInfo {
    SocialType EventType = SocialType::InfiniteLives;
    int32_t LevelRequired = 0;
    int32_t RewardAmount = 0;
    bool IsActive = false;
};

struct SocialRemoteData {
    std::vector<SocialEventInfo> SocialEventList;
};

// One promotion as the game wires it: the booster it drives and the flags other features read.
struct SocialInfo {
    SocialType EventType = SocialType::None;
    Keel::Variables::DBBool* HasGottenBooster = nullptr;
    Keel::Variables::Int* RewardAmount = nullptr;
    Keel::Variables::Bool* IsActive = nullptr;
    QM::Monetization::TimedBonus* TimeBasedBonus = nullptr;
    Keel::Variables::Int* TimeBonusDuration = nullptr;
};

// The remotely switched promotions. A running one grants its booster a year at every read; one that stops (or that
// the player no longer qualifies for) takes the booster back once. A text that does not parse is logged and the
// last good data stays; a type the data lacks is off; of two entries of one type the first counts.
class SocialRemoteReaderImpl final : public SocialRemoteReader {
public:
    static constexpr int32_t YearSeconds = 31536000;

    SocialRemoteData Data;
    Keel::Variables::String* RemoteString = nullptr;
    Keel::Variables::Int* Gamelevel = nullptr;
    Keel::Events::GameEvent* FirebaseRemoteValuesUpdated = nullptr;
    std::vector<SocialInfo> Infos;

    // Reads the content default of the data ("SocialEventList", as the remote text has it).
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;

    void UpdateEvents() override;
    const SocialEventInfo* GetEvent(SocialType type);
    bool CanShow(SocialType type);
    void UpdateSocialInfo();

    // Parses the remote text; false (and the data untouched) when it is not a promotion list.
    static bool Parse(const std::string& text, SocialRemoteData& out);

private:
    bool _subscribed = false;
};

} // namespace QM::Monetization
