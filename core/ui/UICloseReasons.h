#pragma once

#include <cstdint>

// Why a popup closed; the flow controller maps a view and its reason to the next step.
enum class UICloseReasons : int32_t {
    Home = 0,
    Game = 1,
    SkipLevel = 2,
    Revive = 3,
    ResumeGame = 4,
    ResumeHome = 5,
    FullScreenPlacement = 6,
    ResumeAny = 7,
    DailyChallenge = 8,
    StartDailyChallenge = 9,
    DailyLogin = 10,
    ShowFullScreenPlacement = 11,
    TilePackUnlockView = 12,
    TOSView = 13,
    UpdateGameView = 14,
};
