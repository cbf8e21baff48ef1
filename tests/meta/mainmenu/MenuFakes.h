/*
 * Replaces the menu's collaborators with overrides whose answers are public fields and whose
 * actions append to a log. A test sets the answers, runs the menu, then checks which actions
 * happened, in what order and when. The answers themselves are not logged. A fake that logs needs
 * its log pointer set before its first action, because the pointer is used without a check.
 */
#pragma once

#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/ZenRushConfig.h"
#include "engine/Runtime.h"
#include "gameplay/design/WorldMapData.h"
#include "meta/mainmenu/MainMenuTilePackFtue.h"
#include "meta/worldmap/MMRegionCard.h"

#include <string>
#include <vector>

// The menu's collaborators, each writing what it is asked into one shared log with the game time it was asked at.
namespace MenuFakes {

// The two vectors run in parallel: the time at an index belongs to the call at that index, so
// entries go in through Write.
struct Log {
    const Engine::Runtime* rt = nullptr;
    std::vector<std::string> calls;
    std::vector<double> times;
    void Write(const std::string& call) {
        calls.push_back(call);
        // Without a runtime the time is recorded as 0, which still leaves the order of calls
        // usable.
        times.push_back(rt ? rt->GetTime().time : 0.0);
    }
    // Returns the time of the first matching entry: for calls A, B, A at 0.1, 0.2 and 0.5, asking
    // for A gives 0.1. The -1 for a missing call cannot be mistaken for a time counted up from
    // zero.
    double TimeOf(const std::string& call) const {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == call)
                return times[i];
        }
        return -1.0;
    }
};

class LiveOps : public QM::LiveOps::LiveOpsSystem {
public:
    Log* log = nullptr;
    bool willSpawn = false;
    void Update() override { log->Write("LiveOps.Update"); }
    void RefreshEventVariables() override { log->Write("LiveOps.RefreshEventVariables"); }
    void TryUnloadEventConfigs() override { log->Write("LiveOps.TryUnloadEventConfigs"); }
    Engine::Routine OnMainMenuOpened() override {
        log->Write("LiveOps.OnMainMenuOpened");
        // Yields for one frame after logging, so a caller that waits for this routine resumes
        // later than the logged time.
        co_await Engine::NextFrame();
    }
    Engine::Routine OnEventsTabScreenOpened() override {
        log->Write("LiveOps.OnEventsTabScreenOpened");
        co_return;
    }
    bool WillSpawnUIOnMainMenu() const override { return willSpawn; }
};

// By default live events may run while neither the invite nor the completion view is due.
class Pass : public QM::LiveOps::MicroBattlePassConfig {
public:
    Log* log = nullptr;
    bool runLiveOps = true;
    bool invite = false;
    bool complete = false;
    bool CanRunLiveOps() const override { return runLiveOps; }
    bool CanShowInviteView() const override { return invite; }
    bool CanShowEventComplete() const override { return complete; }
    void ShowInviteView(bool fromLevelComplete) override {
        // The argument becomes part of the entry, so a search has to use the full text, such as
        // Pass.ShowInviteView(true).
        log->Write(std::string("Pass.ShowInviteView(") + (fromLevelComplete ? "true" : "false") + ")");
    }
    void ShowView() override { log->Write("Pass.ShowView"); }
};

class Zen : public QM::ZenRush::ZenRushConfig {
public:
    Log* log = nullptr;
    bool invite = false;
    bool CanShowInvite() const override { return invite; }
    void ShowInviteView() override { log->Write("Zen.ShowInviteView"); }
};

// Answers one question and performs no action, so it carries no log.
class Zones : public QM::Meta::WorldMapData {
public:
    bool completed = false;
    bool IsCurrentZoneCompleted() const override { return completed; }
};

class Region : public QM::Meta::MMRegionCard {
public:
    Log* log = nullptr;
    // The scroll view argument is ignored, so a test may pass null.
    void SetupForZoneUnlock(bool zoneCompleted, Engine::PagedScrollView*) override {
        log->Write(std::string("Region.SetupForZoneUnlock(") + (zoneCompleted ? "true" : "false") + ")");
    }
    Engine::Routine PlayUnlockAnimation() override {
        log->Write("Region.PlayUnlockAnimation");
        co_return;
    }
};

class Ftue : public QM::Meta::MainMenuTilePackFtue {
public:
    Log* log = nullptr;
    bool due = false;
    bool CanShowFtue() const override { return due; }
    // Finishes in the frame it starts and ignores the bar controller.
    Engine::Routine Execute(QM::Meta::IBarController*) override {
        log->Write("Ftue.Execute");
        co_return;
    }
};

} // namespace MenuFakes
