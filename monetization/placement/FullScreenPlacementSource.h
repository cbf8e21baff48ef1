#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace QM::Application {

// Where a request for a between-screens placement comes from.
enum class FullScreenPlacementSource : int32_t {
    MainMenu = 0,
    LevelCompleteClose = 1,
    LevelFailClose = 2,
    LevelStart = 3,
    LevelResume = 4,
    DailyChallengeLevelCompleteClose = 5,
    DailyChallengeLevelFailClose = 6,
    JigsawCollectClose = 7,
    JigsawGalleryClose = 8,
    PiggyBankClose = 9,
    SpinWheelClose = 10,
    InGameSettingsClose = 11,
    ShopClose = 12,
    ShopAfterPowerupClose = 13,
    MainMenuSettingsClose = 14,
    PowerupRefillViewClose = 15,
};

constexpr int32_t FullScreenPlacementSourceCount = 16;

std::string_view FullScreenPlacementSourceName(FullScreenPlacementSource source);
// The source of that name or number text; none for anything else.
std::optional<FullScreenPlacementSource> ParseFullScreenPlacementSource(std::string_view text);

// Where the application goes when a placement is over; the flow controller answers.
class IFullScreenPlacementState {
public:
    virtual ~IFullScreenPlacementState() = default;
    virtual void GotoGame() = 0;
    virtual void StartGame() = 0;
    virtual void ResumeGame() = 0;
    virtual void GotoMainMenu() = 0;
    virtual void StartMainMenu() = 0;
    virtual void ResumeMainMenu() = 0;
    virtual void ResumeAny() = 0;
    virtual void StartDailyChallenge() = 0;
};

} // namespace QM::Application
